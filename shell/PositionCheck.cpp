/*
 * Validates the text of the two position fields, first as whole numbers, then against the screen's
 * bounds or the default place.
 */
#include "shell/PositionCheck.h"

#include <QRegularExpression>

bool IsValidEdge(const QString &text, qint64 minimum, qint64 maximum)
{
    if (text.isEmpty() || text.contains(QLatin1Char('.')) || text.contains(QLatin1Char(',')))
        return false;
    static const QRegularExpression wholeNumber(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    if (!wholeNumber.match(text).hasMatch())
        return false;
    bool ok = false;
    // toLongLong fails on a number beyond 64 bits, which is then refused.
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok && value >= minimum && value <= maximum;
}

bool IsValidPosition(const QString &left, const QString &top, const QRect &available,
                     const std::optional<QPoint> &defaultPlace)
{
    if (IsValidEdge(left, 0, available.width()) && IsValidEdge(top, LeastTopEdge, available.height()))
        return true;
    // A minimum equal to the maximum demands the default coordinate exactly.
    return defaultPlace && IsValidEdge(left, defaultPlace->x(), defaultPlace->x())
           && IsValidEdge(top, defaultPlace->y(), defaultPlace->y());
}

#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstdlib>

// The smallest rectangle holding every pixel of the colour.
inline QRect BoundsOf(const QImage &image, const QColor &colour)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The smallest rectangle holding every pixel for which `matches` holds.
template <typename Predicate>
QRect BoundsWhere(const QImage &image, Predicate matches)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (matches(image.pixelColor(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Whether every edge of `found` is within `tolerance` pixels of the same
// edge of `expected`: drawing smooths edges, scaling more so.
inline bool NearRect(const QRect &found, const QRect &expected, int tolerance = 1)
{
    return std::abs(found.left() - expected.left()) <= tolerance && std::abs(found.top() - expected.top()) <= tolerance
        && std::abs(found.right() - expected.right()) <= tolerance
        && std::abs(found.bottom() - expected.bottom()) <= tolerance;
}

// "x,y wxh", for failure messages.
inline QString RectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

/*
 * Connects the Color16 script to a colour dialog. The script's three texts become a start colour,
 * the dialog opens at that colour, and the choice comes back as text. All three channels stay
 * 16-bit from start to reply.
 */
#include "platform/scripts/ColorChooser.h"

#include "common/LeadingNumber.h"

#include <QColorDialog>
#include <QRgba64>

#include <algorithm>

std::optional<Rgb16> ChooseColorWithDialog(Rgb16 start)
{
    const QColor chosen = QColorDialog::getColor(QColor::fromRgba64(start.red, start.green, start.blue));
    // Cancelling the dialog gives an invalid colour, so the result is nullopt and Color16Reply
    // answers an empty text.
    if (!chosen.isValid())
        return std::nullopt;
    const QRgba64 rgb = chosen.rgba64();
    return Rgb16{rgb.red(), rgb.green(), rgb.blue()};
}

Rgb16 StartColorFromParameters(const QVariantList &parameters)
{
    auto component = [&parameters](int index) -> quint16 {
        // A missing parameter counts as 0, so an empty list starts the dialog at black.
        if (index >= parameters.size())
            return 0;
        const double value = LeadingNumber(parameters[index].toString());
        // The number is clamped before the cast, so a text of 70000 becomes 65535 and one of -5
        // becomes 0.
        return static_cast<quint16>(std::clamp(value, 0.0, 65535.0));
    };
    return Rgb16{component(0), component(1), component(2)};
}

QString Color16Reply(const std::optional<Rgb16> &chosen)
{
    if (!chosen)
        return {};
    return QStringLiteral("%1,%2,%3").arg(chosen->red).arg(chosen->green).arg(chosen->blue);
}

#include "platform/viewer/TextTrackSettings.h"

#include "common/LeadingNumber.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Positions and sizes are 16.16 fixed-point numbers in the track header.
constexpr double kLargestFixed = 32767;
// Larger text than any movie picture; bounds the cost of drawing a glyph.
constexpr double kLargestTextSize = 1000;

// Apply sends a positive number exactly as it was typed, blanks included.
double Number(const QStringList &settings, int item, double low, double high)
{
    const double value = LeadingNumber(settings.value(item).trimmed());
    if (!std::isfinite(value))
        return value > 0 ? high : low;
    return std::clamp(value, low, high);
}

bool Flag(const QStringList &settings, int item)
{
    return LeadingNumber(settings.value(item)) == 1;
}

Rgb16 Colour(const QStringList &settings, int firstItem)
{
    auto component = [&](int item) { return quint16(Number(settings, item, 0, 65535)); };
    return {component(firstItem), component(firstItem + 1), component(firstItem + 2)};
}

int32_t JustificationForAlignment(int code)
{
    switch (code) {
    case 2:
        return TextJustification::Centre;
    case 3:
        return TextJustification::Right;
    default:
        return TextJustification::Left;
    }
}

}

void ApplyTextTrackSettings(const QStringList &settings, TextTrackProperties &properties)
{
    const QString font = settings.value(1);
    if (!font.trimmed().isEmpty())
        properties.fontName = font;
    properties.keyed = Flag(settings, 2);
    properties.dropShadow = Flag(settings, 3);
    properties.shadowOffsetX = int16_t(Number(settings, 4, INT16_MIN, INT16_MAX));
    properties.shadowOffsetY = int16_t(Number(settings, 5, INT16_MIN, INT16_MAX));
    // The editor's 0 to 255 becomes the file's 0 to 256.
    properties.shadowOpacity = uint16_t(std::lround(Number(settings, 6, 0, 255) * 256 / 255));
    properties.justification = JustificationForAlignment(int(Number(settings, 7, 0, 4)));
    properties.matrix = TrackMatrix::Translation(Number(settings, 8, -kLargestFixed, kLargestFixed),
                                                 Number(settings, 9, -kLargestFixed, kLargestFixed));
    properties.highlight = Colour(settings, 10);
    properties.foreground = Colour(settings, 13);
    properties.background = Colour(settings, 16);
    properties.textSize = uint16_t(Number(settings, 19, 1, kLargestTextSize));
    // A size of 0 would hide the track: the box keeps its size then.
    const double width = Number(settings, 20, 0, kLargestFixed);
    const double height = Number(settings, 21, 0, kLargestFixed);
    if (width > 0)
        properties.width = width;
    if (height > 0)
        properties.height = height;
    properties.opColor = OpColorForTransparency(int(Number(settings, 22, 0, 100)));
    properties.graphicsMode = GraphicsModeForTransferCode(int(Number(settings, 23, 0, 10)));
}

int TrackNumberFromText(const QString &text)
{
    const double number = LeadingNumber(text);
    if (!(number >= 1 && number <= INT_MAX))
        return 0;
    return int(number);
}

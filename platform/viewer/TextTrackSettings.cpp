/*
 * Turns the texts of a TextTrackSettings list into a text track's properties. Each numeric item is
 * read by its leading number and clamped into the range InfoOf gives for that item. A flag is on
 * only when it reads exactly 1, and a colour takes three items in a row, starting at its red one.
 * An alignment code is mapped to a justification, and TrackNumberFromText reads item 0 on its own.
 */
#include "platform/viewer/TextTrackSettings.h"

#include "common/LeadingNumber.h"
#include "platform/scripts/TextTrackItems.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>

namespace {

using enum TextTrackItem;

// Apply sends a positive number exactly as it was typed, blanks included.
double Number(const QStringList &settings, TextTrackItem item)
{
    const TextTrackItemInfo &info = InfoOf(item);
    // An index past the list's end reads as an empty text, so a short list still yields a value
    // for every item.
    const double value = LeadingNumber(settings.value(int(item)).trimmed());
    // std::clamp would pass NaN straight through. So an infinite value goes to the bound on its
    // side, and NaN, which fails value > 0, goes to the low bound along with negative infinity.
    if (!std::isfinite(value))
        return value > 0 ? info.high : info.low;
    return std::clamp(value, info.low, info.high);
}

bool Flag(const QStringList &settings, TextTrackItem item)
{
    // Not trimmed and not clamped: only a value equal to 1 turns the flag on, so 2 or 0.5 leave it
    // off.
    return LeadingNumber(settings.value(int(item))) == 1;
}

Rgb16 Colour(const QStringList &settings, TextTrackItem red)
{
    // Green and blue are the two items that follow the red one in the enum. Each is clamped first,
    // then cast to quint16, which drops any fraction.
    auto component = [&](int offset) { return quint16(Number(settings, TextTrackItem(int(red) + offset))); };
    return {component(0), component(1), component(2)};
}

int32_t JustificationForAlignment(int code)
{
    // Any code that is not Center or Right falls through to Left, including codes that name no
    // enumerator.
    switch (AlignmentCode(code)) {
    case AlignmentCode::Center:
        return TextJustification::Centre;
    case AlignmentCode::Right:
        return TextJustification::Right;
    case AlignmentCode::Left:
        break;
    }
    return TextJustification::Left;
}

} // namespace

void ApplyTextTrackSettings(const QStringList &settings, TextTrackProperties &properties)
{
    // The font text is stored untrimmed; a blank or missing font leaves the track's current font
    // in place.
    const QString font = settings.value(int(Font));
    if (!font.trimmed().isEmpty())
        properties.fontName = font;
    properties.keyed = Flag(settings, Keyed);
    properties.dropShadow = Flag(settings, Shadow);
    properties.shadowOffsetX = int16_t(Number(settings, ShadowOffsetX));
    properties.shadowOffsetY = int16_t(Number(settings, ShadowOffsetY));
    // The editor's 0 to 255 becomes the file's 0 to 256.
    properties.shadowOpacity = uint16_t(std::lround(Number(settings, ShadowTransparency) * 256 / 255));
    // The shadow opacity above is rounded: 255 gives 256, and 128 gives 128.5, which rounds to
    // 129.
    properties.justification = JustificationForAlignment(int(Number(settings, Alignment)));
    // The whole matrix is replaced, so any flip or rotation the track had is dropped here.
    properties.matrix = TrackMatrix::Translation(Number(settings, Left), Number(settings, Top));
    properties.highlight = Colour(settings, HighlightRed);
    properties.foreground = Colour(settings, ForegroundRed);
    properties.background = Colour(settings, BackgroundRed);
    properties.textSize = uint16_t(Number(settings, TextSize));
    // A size of 0 would hide the track: the box keeps its size then.
    const double width = Number(settings, Width);
    const double height = Number(settings, Height);
    // Only a positive width or height replaces the stored one; 0, or a value clamped down to 0,
    // keeps the box as it was.
    if (width > 0)
        properties.width = width;
    if (height > 0)
        properties.height = height;
    properties.opColor = OpColorForTransparency(int(Number(settings, Transparency)));
    properties.graphicsMode = GraphicsModeForTransferCode(int(Number(settings, TransferMode)));
}

int TrackNumberFromText(const QString &text)
{
    const double number = LeadingNumber(text);
    // The test is written negated so that NaN fails too. "0", "-3" and a number above INT_MAX give
    // 0, and 2.7 gives 2.
    if (!(number >= 1 && number <= INT_MAX))
        return 0;
    return int(number);
}

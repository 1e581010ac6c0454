#include "platform/scripts/TextTrackItems.h"

#include <cstdint>

namespace {

using enum TextTrackItem;

constexpr double NotANumber = 0;
// Positions and sizes are 16.16 fixed-point numbers in the track header.
constexpr double LargestFixed = 32767;
// Larger text than any movie picture; bounds the cost of drawing a glyph.
constexpr double LargestTextSize = 1000;
constexpr double LargestComponent = 65535;

// What the editor sends in place of an unusable text.
enum class Fallback {
    AsItStands, // the text itself
    NewPreset,  // the item's value in a new preset
    Zero,       // "0"
};
using enum Fallback;

constexpr TextTrackItemInfo Row(TextTrackItem item, const char *newPreset, Fallback fallback, double low, double high)
{
    const char *sent = fallback == NewPreset ? newPreset : fallback == Zero ? "0" : nullptr;
    return {item, newPreset, sent, low, high};
}

// A new preset is centred, in "Helvetica" 12 on a 480 x 60 track: yellow
// highlight, blue text, dark grey background, no shadow, nothing keyed, mode
// "0". An unusable colour or text size is sent as a new preset's; an
// unusable track size as 0 by 0, which the viewer takes as "keep the box's
// size".
constexpr TextTrackItemInfo Items[] = {
    //  item                new preset   fallback    low            high
    Row(Track,              nullptr,     AsItStands, NotANumber,    NotANumber),
    Row(Font,               "Helvetica", AsItStands, NotANumber,    NotANumber),
    Row(Keyed,              "0",         AsItStands, NotANumber,    NotANumber),
    Row(Shadow,             "0",         AsItStands, NotANumber,    NotANumber),
    Row(ShadowOffsetX,      "0",         Zero,       INT16_MIN,     INT16_MAX),
    Row(ShadowOffsetY,      "0",         Zero,       INT16_MIN,     INT16_MAX),
    Row(ShadowTransparency, "0",         Zero,       0,             255),
    Row(Alignment,          "2",         AsItStands, 0,             4),
    Row(Left,               "0",         Zero,       -LargestFixed, LargestFixed),
    Row(Top,                "0",         Zero,       -LargestFixed, LargestFixed),
    Row(HighlightRed,       "65535",     NewPreset,  0,             LargestComponent),
    Row(HighlightGreen,     "65535",     NewPreset,  0,             LargestComponent),
    Row(HighlightBlue,      "0",         NewPreset,  0,             LargestComponent),
    Row(ForegroundRed,      "0",         NewPreset,  0,             LargestComponent),
    Row(ForegroundGreen,    "0",         NewPreset,  0,             LargestComponent),
    Row(ForegroundBlue,     "65535",     NewPreset,  0,             LargestComponent),
    Row(BackgroundRed,      "13107",     NewPreset,  0,             LargestComponent),
    Row(BackgroundGreen,    "13107",     NewPreset,  0,             LargestComponent),
    Row(BackgroundBlue,     "13107",     NewPreset,  0,             LargestComponent),
    Row(TextSize,           "12",        NewPreset,  1,             LargestTextSize),
    Row(Width,              "480",       Zero,       0,             LargestFixed),
    Row(Height,             "60",        Zero,       0,             LargestFixed),
    Row(Transparency,       "0",         Zero,       0,             100),
    Row(TransferMode,       "0",         AsItStands, 0,             10),
};

constexpr bool InItemOrder()
{
    for (int index = 0; index < int(std::size(Items)); ++index) {
        if (int(Items[index].item) != index)
            return false;
    }
    return std::size(Items) == TextTrackItemCount;
}
static_assert(InItemOrder(), "every item stands at its own place in the table");

constexpr TextAlignment Alignments[] = {
    {AlignmentCode::Left, "Left"},
    {AlignmentCode::Center, "Center"},
    {AlignmentCode::Right, "Right"},
};

} // namespace

std::span<const TextTrackItemInfo> TextTrackItems()
{
    return Items;
}

const TextTrackItemInfo &InfoOf(TextTrackItem item)
{
    return Items[int(item)];
}

std::span<const TextAlignment> TextAlignments()
{
    return Alignments;
}

QString AlignmentName(const QString &code)
{
    for (const TextAlignment &alignment : Alignments) {
        if (code == QString::number(int(alignment.code)))
            return QString::fromLatin1(alignment.name);
    }
    return QStringLiteral("N/A");
}

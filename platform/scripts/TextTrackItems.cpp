#include "platform/scripts/TextTrackItems.h"

#include <cstdint>

namespace {

using enum TextTrackItem;

constexpr const char *AsItStands = nullptr;
constexpr double NotANumber = 0;
// Positions and sizes are 16.16 fixed-point numbers in the track header.
constexpr double LargestFixed = 32767;
// Larger text than any movie picture; bounds the cost of drawing a glyph.
constexpr double LargestTextSize = 1000;
constexpr double LargestComponent = 65535;

// The colour fallbacks are a new preset's colours: yellow highlight, blue
// text, dark grey background. An unusable track size is sent as 0 by 0, which
// the viewer takes as "keep the box's size".
constexpr TextTrackItemInfo Items[] = {
    // item              fallback    low            high
    {Track,              AsItStands, NotANumber,    NotANumber},
    {Font,               AsItStands, NotANumber,    NotANumber},
    {Keyed,              AsItStands, NotANumber,    NotANumber},
    {Shadow,             AsItStands, NotANumber,    NotANumber},
    {ShadowOffsetX,      "0",        INT16_MIN,     INT16_MAX},
    {ShadowOffsetY,      "0",        INT16_MIN,     INT16_MAX},
    {ShadowTransparency, "0",        0,             255},
    {Alignment,          AsItStands, 0,             4},
    {Left,               "0",        -LargestFixed, LargestFixed},
    {Top,                "0",        -LargestFixed, LargestFixed},
    {HighlightRed,       "65535",    0,             LargestComponent},
    {HighlightGreen,     "65535",    0,             LargestComponent},
    {HighlightBlue,      "0",        0,             LargestComponent},
    {ForegroundRed,      "0",        0,             LargestComponent},
    {ForegroundGreen,    "0",        0,             LargestComponent},
    {ForegroundBlue,     "65535",    0,             LargestComponent},
    {BackgroundRed,      "13107",    0,             LargestComponent},
    {BackgroundGreen,    "13107",    0,             LargestComponent},
    {BackgroundBlue,     "13107",    0,             LargestComponent},
    {TextSize,           "12",       1,             LargestTextSize},
    {Width,              "0",        0,             LargestFixed},
    {Height,             "0",        0,             LargestFixed},
    {Transparency,       "0",        0,             100},
    {TransferMode,       AsItStands, 0,             10},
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

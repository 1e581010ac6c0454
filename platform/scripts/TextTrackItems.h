#pragma once

#include <QString>

#include <span>

// The 24 texts of TextTrackSettings, the parameters of QTText, by their place:
// the style editor writes them, the viewer reads them onto a text track.
enum class TextTrackItem {
    Track,              // the text track's number, from 1
    Font,               // the font's name
    Keyed,              // "1": the text's background is keyed out
    Shadow,             // "1": the text casts a drop shadow
    ShadowOffsetX,
    ShadowOffsetY,
    ShadowTransparency, // 0 (transparent) to 255 (opaque)
    Alignment,          // an alignment code, below
    Left,               // the track's position
    Top,
    HighlightRed,       // three 16-bit colours, red, green and blue each
    HighlightGreen,
    HighlightBlue,
    ForegroundRed,
    ForegroundGreen,
    ForegroundBlue,
    BackgroundRed,
    BackgroundGreen,
    BackgroundBlue,
    TextSize,
    Width,              // the track's size
    Height,
    Transparency,       // the track's transparency, 0 to 100 percent
    TransferMode,       // a transfer mode code, the rows of the mode menu
};

struct TextTrackItemInfo
{
    TextTrackItem item;
    // A new preset's value, which the style editor also starts from; nullptr
    // for the track number, which no preset holds.
    const char *newPreset;
    // What the editor sends where its control's text is unusable; nullptr
    // where it sends the text as it stands.
    const char *fallback;
    // The range the viewer keeps a number in; both 0 for an item that is
    // not a number.
    double low;
    double high;
};

// Every item, in the order of the settings.
std::span<const TextTrackItemInfo> TextTrackItems();
const TextTrackItemInfo &InfoOf(TextTrackItem item);
constexpr int TextTrackItemCount = int(TextTrackItem::TransferMode) + 1;

// The alignment codes of item Alignment; the style editor's alignment menu
// lists them in this order after its "- Choose one -" row, which sends Left.
enum class AlignmentCode { Left = 1, Center = 2, Right = 3 };

struct TextAlignment
{
    AlignmentCode code;
    const char *name; // as the menu and the preset summary show it
};

std::span<const TextAlignment> TextAlignments();

// The name of an alignment code as text; "N/A" for a text that is no code.
QString AlignmentName(const QString &code);

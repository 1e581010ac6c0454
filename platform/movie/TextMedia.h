#pragma once

#include "platform/movie/Box.h"
#include "common/Rgb16.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace DisplayFlags {
constexpr uint32_t DropShadow = 0x1000;
constexpr uint32_t AntiAlias = 0x2000;
constexpr uint32_t KeyedText = 0x4000;
// 3GPP timed text: players show the samples without being asked to.
constexpr uint32_t SomeSamplesForced = 0x40000000;
constexpr uint32_t AllSamplesForced = 0x80000000;
// What a 3GPP description may hold: scrolling in and out and its direction,
// continuous karaoke, vertical text, a filled text box, and the two bits
// above. The QuickTime bits are reserved there.
constexpr uint32_t ThreeGpp = 0x00000020 | 0x00000040 | 0x00000180 | 0x00000800 | 0x00020000 | 0x00040000
                              | SomeSamplesForced | AllSamplesForced;
}

// The two layouts of a text sample description. QuickTime's 'text' entry
// holds 16-bit colours, a style record and the font name; the 3GPP layout
// (the 'tx3g' entry, which FFmpeg also writes under the 'text' type) holds
// 8-bit colours with alpha, a shorter style record and a font table box.
enum class TextLayout { QuickTime, ThreeGpp };

// One text sample description entry, after its 16-byte entry header, in
// either layout. Fields that only one layout has are marked.
struct TextDescription
{
    uint32_t entryType = 0; // 'text' or 'tx3g'
    TextLayout layout = TextLayout::QuickTime;
    uint32_t displayFlags = 0;
    int32_t justification = 0;         // horizontal: 0 left, 1 centre, -1 right
    int8_t verticalJustification = 0;  // 3GPP: 0 top, 1 centre, -1 bottom
    Rgb16 background;
    uint8_t backgroundAlpha = 255;     // 3GPP
    int16_t boxTop = 0, boxLeft = 0, boxBottom = 0, boxRight = 0;
    uint32_t styleStartChar = 0;
    uint16_t styleEndChar = 0;         // 3GPP
    uint16_t styleHeight = 0;          // QuickTime
    uint16_t styleAscent = 0;          // QuickTime
    uint16_t fontNumber = 0;           // 3GPP: the font ID in the font table
    uint8_t fontFace = 0;
    uint8_t styleFlags = 0;            // QuickTime
    uint16_t fontSize = 12;            // 3GPP: up to 255
    Rgb16 foreground;
    uint8_t foregroundAlpha = 255;     // 3GPP
    std::string fontName;
    // 3GPP: the boxes after the font table, kept as they were.
    std::vector<Box> otherBoxes;
};

// The layout of a text track's first sample description, or nothing when it
// is no text description.
std::optional<TextLayout> TextDescriptionLayout(const Box &stsd);
// Reads the first entry of an stsd box; throws unless it is a text entry.
TextDescription ReadTextDescription(const Box &stsd);
// An stsd box holding one entry in the description's layout and entry type;
// the QuickTime layout in its 42-byte style form.
Box NewTextDescriptionBox(const TextDescription &description);

// 8-bit colour components of the 3GPP layout and 16-bit ones of QuickTime.
uint8_t To8Bit(quint16 component);
quint16 To16Bit(uint8_t component);

// One text sample: its UTF-8 text, then the boxes that style it.
struct TextSample
{
    std::string text;
    int16_t shadowOffsetX = 1, shadowOffsetY = 1; // drpo
    uint16_t shadowOpacity = 128;                 // drpt
    // Whether it holds a drpo box: in 3GPP samples, whose description has
    // no place for it, that is what turns the shadow on.
    bool shadowBoxes = false;
    Rgb16 highlight{65535, 65535, 0};             // hclr
    std::vector<Box> otherBoxes; // kept as they were, in their order
};

// The highlight colour box holds 16-bit components in QuickTime samples and
// 8-bit ones with alpha in 3GPP samples; each is read by its size.
TextSample ReadTextSample(std::span<const uint8_t> bytes);
// Writes the text, then for QuickTime encd (UTF-8), drpo, drpt and hclr; for
// 3GPP drpo and drpt (which its readers pass over) only with `shadowBoxes`,
// and hclr; then the other boxes.
Bytes WriteTextSample(const TextSample &sample, TextLayout layout);

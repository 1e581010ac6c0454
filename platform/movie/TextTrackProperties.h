#pragma once

#include "platform/movie/TrackMatrix.h"
#include "common/Rgb16.h"

#include <QString>

#include <cstdint>

// Graphics modes of a track's media header (gmin).
namespace GraphicsMode {
constexpr uint16_t SrcCopy = 0x00;
constexpr uint16_t Blend = 0x20;
constexpr uint16_t Transparent = 0x24;
constexpr uint16_t DitherCopy = 0x40;
constexpr uint16_t StraightAlpha = 0x100;
constexpr uint16_t PremulWhiteAlpha = 0x101;
constexpr uint16_t PremulBlackAlpha = 0x102;
constexpr uint16_t Composition = 0x103;
constexpr uint16_t StraightAlphaBlend = 0x104;
}

// The graphics mode of a transfer-mode code 1 to 9 (ditherCopy, srcCopy,
// blend, transparent, straightAlpha, premulWhiteAlpha, premulBlackAlpha,
// straightAlphaBlend, composition); ditherCopy for any other code.
uint16_t GraphicsModeForTransferCode(int code);
// Whether the mode mixes the track with what lies below by its opcolor.
bool IsBlendMode(uint16_t graphicsMode);
// The opcolor of a track transparency of 0 (opaque) to 100 percent.
Rgb16 OpColorForTransparency(int percent);

// Text justification of a text sample description.
namespace TextJustification {
constexpr int32_t Left = 0;
constexpr int32_t Centre = 1;
constexpr int32_t Right = -1;
}

// Everything a text track stores about how it looks, as read from the file
// and as written back. Track-level fields live in the track header and the
// media header, style fields in the sample description, the shadow offset,
// shadow opacity and highlight colour in the text sample itself.
struct TextTrackProperties
{
    QString text;      // the text of the track's first sample
    QString fontName;
    bool keyed = false;
    bool dropShadow = false;
    bool antiAlias = false;
    int16_t shadowOffsetX = 1;
    int16_t shadowOffsetY = 1;
    uint16_t shadowOpacity = 128; // 0 (invisible) to 256 (opaque)
    int32_t justification = TextJustification::Left;
    // Where 3GPP text sits in its box: 0 top, 1 centre, -1 bottom. QuickTime
    // text is always at the top; a 3GPP track is written with the bottom
    // when its box lies in the lower half of the picture.
    int8_t verticalJustification = 0;
    Rgb16 highlight{65535, 65535, 0};
    Rgb16 foreground{65535, 65535, 65535};
    Rgb16 background{0, 0, 0};
    uint16_t textSize = 12;
    double width = 0;  // the track's box, also the default text box
    double height = 0;
    uint16_t graphicsMode = GraphicsMode::DitherCopy;
    Rgb16 opColor{32768, 32768, 32768};
    int16_t layer = 0;
    bool enabled = true;
    TrackMatrix matrix; // the box's position is the matrix translation

    bool operator==(const TextTrackProperties &) const = default;
};

/*
 * Turns a text track's transfer-mode code and transparency percentage into the graphics mode and
 * opcolor its media header stores.
 */
#include "platform/movie/TextTrackProperties.h"

#include <algorithm>
#include <array>

uint16_t GraphicsModeForTransferCode(int code)
{
    static constexpr std::array<uint16_t, 9> kModes = {
        GraphicsMode::DitherCopy, GraphicsMode::SrcCopy, GraphicsMode::Blend,
        GraphicsMode::Transparent, GraphicsMode::StraightAlpha, GraphicsMode::PremulWhiteAlpha,
        GraphicsMode::PremulBlackAlpha, GraphicsMode::StraightAlphaBlend, GraphicsMode::Composition,
    };
    if (code < 1 || code > 9)
        return GraphicsMode::DitherCopy;
    return kModes[size_t(code - 1)];
}

bool IsBlendMode(uint16_t graphicsMode)
{
    return graphicsMode == GraphicsMode::Blend || graphicsMode == GraphicsMode::StraightAlphaBlend;
}

Rgb16 OpColorForTransparency(int percent)
{
    const int clamped = std::clamp(percent, 0, 100);
    // Each component runs from full at 0 percent to zero at 100 percent; 25 percent gives 65535 *
    // 75 / 100 = 49151 by integer division.
    const auto component = quint16(65535 * (100 - clamped) / 100);
    return {component, component, component};
}

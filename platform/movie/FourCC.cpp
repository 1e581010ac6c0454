/*
 * Turns four-character codes into text for messages, and tests whether a code can be a box type.
 */
#include "platform/movie/FourCC.h"

#include <algorithm>

std::string FourCCText(uint32_t code)
{
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i) {
        // Bytes are taken from the most significant down, so FourCC("moov") comes back as "moov".
        const auto c = char((code >> (24 - 8 * i)) & 0xff);
        text[size_t(i)] = (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    return text;
}

std::string ReversedFourCCText(uint32_t code)
{
    std::string text = FourCCText(code);
    std::reverse(text.begin(), text.end());
    return text;
}

bool IsPrintableType(uint32_t code)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        const uint8_t c = uint8_t(code >> shift);
        if ((c < 0x20 || c > 0x7e) && c != 0xa9)
            return false;
    }
    return true;
}

#include "platform/movie/FourCC.h"

#include <algorithm>

std::string FourCCText(uint32_t code)
{
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i) {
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

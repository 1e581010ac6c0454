#pragma once

#include <cstdint>
#include <string>

// Four-character codes as the big-endian 32-bit numbers that boxes store.
constexpr uint32_t FourCC(const char (&code)[5])
{
    return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16)
        | (uint32_t(uint8_t(code[2])) << 8) | uint32_t(uint8_t(code[3]));
}

// The code as its four characters; bytes outside printable ASCII become '?'.
std::string FourCCText(uint32_t code);
// The four characters in reverse order, as the movie classes report media types.
std::string ReversedFourCCText(uint32_t code);
// Whether the code is one a box can have as its type: printable ASCII or
// the copyright sign, as the type of every box in a real movie is.
bool IsPrintableType(uint32_t code);

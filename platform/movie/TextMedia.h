#pragma once

#include "platform/movie/Box.h"
#include "platform/scripts/ColorChooser.h"

#include <cstdint>
#include <string>
#include <vector>

namespace DisplayFlags {
constexpr uint32_t DropShadow = 0x1000;
constexpr uint32_t AntiAlias = 0x2000;
constexpr uint32_t KeyedText = 0x4000;
}

// The 'text' sample description entry, after its 16-byte entry header.
struct TextDescription
{
    uint32_t displayFlags = 0;
    int32_t justification = 0;
    Rgb16 background;
    int16_t boxTop = 0, boxLeft = 0, boxBottom = 0, boxRight = 0;
    uint32_t styleStartChar = 0;
    uint16_t styleHeight = 0;
    uint16_t styleAscent = 0;
    uint16_t fontNumber = 0;
    uint8_t fontFace = 0;
    uint8_t styleFlags = 0;
    uint16_t fontSize = 12;
    Rgb16 foreground;
    std::string fontName;
};

// Reads the first entry of an stsd box; throws unless it is a 'text' entry.
TextDescription ReadTextDescription(const Box &stsd);
// An stsd box holding one 'text' entry in the 42-byte style form.
Box NewTextDescriptionBox(const TextDescription &description);

// One text sample: its UTF-8 text, then the boxes that style it.
struct TextSample
{
    std::string text;
    int16_t shadowOffsetX = 1, shadowOffsetY = 1; // drpo
    uint16_t shadowOpacity = 128;                 // drpt
    Rgb16 highlight{65535, 65535, 0};             // hclr
    std::vector<Box> otherBoxes; // kept as they were, in their order
};

TextSample ReadTextSample(std::span<const uint8_t> bytes);
// Writes the text, encd (UTF-8), drpo, drpt, hclr and the other boxes.
Bytes WriteTextSample(const TextSample &sample);

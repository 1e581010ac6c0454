#pragma once

#include <QtGlobal>

// A colour as three 16-bit components, 0 to 65535.
struct Rgb16
{
    quint16 red = 0;
    quint16 green = 0;
    quint16 blue = 0;

    bool operator==(const Rgb16 &) const = default;
};

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Random read access to a movie file, so that the header can be read without
// touching the media and tests can see exactly what was read.
class MovieSource
{
public:
    virtual ~MovieSource() = default;
    virtual uint64_t Size() const = 0;
    // Fills `buffer` from `offset`; throws MovieError when the file ends first.
    virtual void ReadAt(uint64_t offset, std::span<uint8_t> buffer) = 0;
};

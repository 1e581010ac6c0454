#pragma once

#include "platform/movie/MovieError.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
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

// Bytes already in memory, read in place.
class SpanMovieSource : public MovieSource
{
public:
    explicit SpanMovieSource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint64_t Size() const override { return bytes_.size(); }
    void ReadAt(uint64_t offset, std::span<uint8_t> buffer) override
    {
        if (offset > bytes_.size() || bytes_.size() - offset < buffer.size())
            throw MovieError("the file ends in the middle of a box");
        if (!buffer.empty())
            std::memcpy(buffer.data(), bytes_.data() + offset, buffer.size());
    }

private:
    std::span<const uint8_t> bytes_;
};

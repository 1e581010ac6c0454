#pragma once

#include "platform/movie/ByteStreams.h"
#include "platform/movie/MovieError.h"
#include "platform/movie/MovieSource.h"

#include <cstring>

// A movie file held in memory, counting the bytes read from it.
class MemoryMovieSource : public MovieSource
{
public:
    explicit MemoryMovieSource(Bytes bytes) : bytes_(std::move(bytes)) {}

    uint64_t Size() const override { return bytes_.size(); }
    void ReadAt(uint64_t offset, std::span<uint8_t> buffer) override
    {
        if (offset > bytes_.size() || bytes_.size() - offset < buffer.size())
            throw MovieError("the file ends in the middle of a box");
        if (!buffer.empty())
            std::memcpy(buffer.data(), bytes_.data() + offset, buffer.size());
        bytesRead_ += buffer.size();
    }
    uint64_t BytesRead() const { return bytesRead_; }

private:
    Bytes bytes_;
    uint64_t bytesRead_ = 0;
};

/*
 * Serves reads of a movie held in memory through a SpanMovieSource over its bytes, and totals the
 * bytes that every read asked for.
 */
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
        SpanMovieSource(bytes_).ReadAt(offset, buffer);
        // Counted only after the read returns, so a read that throws adds nothing.
        bytesRead_ += buffer.size();
    }
    uint64_t BytesRead() const { return bytesRead_; }

private:
    Bytes bytes_;
    uint64_t bytesRead_ = 0;
};

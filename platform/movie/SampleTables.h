#pragma once

#include "platform/movie/Box.h"

#include <cstdint>
#include <functional>

// The one reader of a track's sample tables, used wherever the engine needs
// to know where samples lie. Each table is read in place from its box, so a
// long movie's tables are never copied.

// The sizes of a track's samples from 'stsz' or 'stz2', one after another,
// without expanding a common size into a table. A table that ends before
// the samples read from it throws MovieError.
class SampleSizes
{
public:
    // No size table: no samples.
    explicit SampleSizes(const Box &stbl);

    bool Present() const { return present_; }
    uint64_t Count() const { return count_; }
    // The size every sample has, or 0 when each has its own.
    uint32_t Common() const { return common_; }
    uint32_t Next();
    // The bytes of the next `count` samples.
    uint64_t Take(uint64_t count);

private:
    bool present_ = false;
    uint32_t common_ = 0;
    uint64_t count_ = 0;
    int fieldBits_ = 32;
    ByteReader table_{std::span<const uint8_t>()};
    int nibble_ = -1; // the byte whose low half is next, in a table of 4-bit sizes
};

// The chunk offsets of 'stco' or 'co64'. A count the box cannot hold is
// refused at once.
class ChunkOffsets
{
public:
    explicit ChunkOffsets(const Box &box);

    uint32_t Count() const { return count_; }
    // Chunks count from 1.
    uint64_t operator[](uint64_t chunk) const;

private:
    std::span<const uint8_t> table_;
    uint32_t count_ = 0;
    bool wide_ = false;
};

// One chunk as the sample-to-chunk table places it.
struct ChunkRun
{
    uint64_t chunk = 0;          // counting from 1
    uint64_t offset = 0;         // where it lies in the file
    uint64_t samples = 0;        // how many of the track's samples it holds
    uint32_t descriptionIndex = 0;
};

// Walks the sample-to-chunk table 'stsc' over `offsets`, calling `visit` for
// every chunk in file order, with the samples it holds (none once `sampleCount`
// samples are placed). Throws MovieError "a track's sample tables are damaged"
// when a run names chunks that are not there or runs backwards.
void WalkChunks(const Box &stsc, const ChunkOffsets &offsets, uint64_t sampleCount,
                const std::function<void(const ChunkRun &)> &visit);

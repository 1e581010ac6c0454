#pragma once

#include "platform/movie/Box.h"

#include <algorithm>
#include <cstdint>

// The one reader of a track's sample tables, used wherever the engine needs
// to know where samples lie. Each table is read in place from its box, so a
// long movie's tables are never copied.

// Throws MovieError "a track's sample tables are damaged".
[[noreturn]] void ThrowDamaged();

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
    uint64_t operator[](uint64_t chunk) const
    {
        if (chunk < 1 || chunk > count_)
            ThrowDamaged();
        const uint8_t *at = table_.data() + (chunk - 1) * (wide_ ? 8 : 4);
        const uint64_t high = uint64_t(at[0]) << 24 | uint64_t(at[1]) << 16 | uint64_t(at[2]) << 8 | at[3];
        return wide_ ? high << 32 | uint64_t(at[4]) << 24 | uint64_t(at[5]) << 16 | uint64_t(at[6]) << 8 | at[7]
                     : high;
    }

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
template <class Visit>
void WalkChunks(const Box &stsc, const ChunkOffsets &offsets, uint64_t sampleCount, Visit visit)
{
    ByteReader reader(stsc.payload);
    reader.Skip(4);
    const uint32_t runs = reader.Count(12);
    const uint64_t chunkEnd = uint64_t(offsets.Count()) + 1;
    uint64_t sample = 0;
    uint64_t first = runs > 0 ? reader.U32() : 0;
    for (uint32_t run = 0; run < runs; ++run) {
        const uint32_t samplesPerChunk = reader.U32();
        const uint32_t descriptionIndex = reader.U32();
        const uint64_t end = run + 1 < runs ? reader.U32() : chunkEnd;
        if (first < 1 || end < first || end > chunkEnd)
            ThrowDamaged();
        for (uint64_t chunk = first; chunk < end; ++chunk) {
            const uint64_t samples = std::min<uint64_t>(samplesPerChunk, sampleCount - sample);
            sample += samples;
            visit(ChunkRun{chunk, offsets[chunk], samples, descriptionIndex});
        }
        first = end;
    }
}

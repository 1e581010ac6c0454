#pragma once

#include "platform/movie/Box.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

// The one reader of a track's sample tables, used wherever the engine needs
// to know where samples lie. Each table is read in place from its box, so a
// long movie's tables are never copied.

// Throws MovieError "a track's sample tables are damaged".
[[noreturn]] void ThrowDamaged();

inline uint32_t BigEndian32(const uint8_t *bytes)
{
    uint32_t word = 0;
    std::memcpy(&word, bytes, 4);
    return __builtin_bswap32(word);
}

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
    uint64_t Take(uint64_t count)
    {
        if (common_ != 0)
            return count * common_;
        if (fieldBits_ == 32 && count <= table_.Remaining() / 4) {
            // The common case, read without a check per sample.
            const uint8_t *at = table_.Take(size_t(count) * 4).data();
            uint64_t bytes = 0;
            for (uint64_t i = 0; i < count; ++i, at += 4)
                bytes += BigEndian32(at);
            return bytes;
        }
        return TakeEach(count);
    }

    // The next `count` sizes as they lie in a table of 32-bit sizes, or
    // nullptr (taking none) for any other table or one that ends before them.
    const uint8_t *TakeWords(uint64_t count)
    {
        if (common_ != 0 || fieldBits_ != 32 || count > table_.Remaining() / 4)
            return nullptr;
        return table_.Take(size_t(count) * 4).data();
    }

private:
    uint64_t TakeEach(uint64_t count);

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
        return At(chunk);
    }
    // The offsets of chunks [first, first + count), known to be there, as
    // they lie in a table of 32-bit offsets; nullptr for 64-bit offsets.
    const uint8_t *Words(uint64_t first) const { return wide_ ? nullptr : table_.data() + (first - 1) * 4; }
    // The same for a chunk known to be there.
    uint64_t At(uint64_t chunk) const
    {
        const uint8_t *at = table_.data() + (chunk - 1) * (wide_ ? 8 : 4);
        const uint64_t high = BigEndian32(at);
        return wide_ ? high << 32 | BigEndian32(at + 4) : high;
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

// One entry of the sample-to-chunk table: chunks [first, end), counting
// from 1, each of so many samples.
struct ChunkRunSpan
{
    uint64_t first = 0;
    uint64_t end = 0;
    uint32_t samplesPerChunk = 0;
    uint32_t descriptionIndex = 0;
};

// The sample-to-chunk table 'stsc' over `offsets`, read in place. Each
// entry stands alone: it runs to where the next begins, or to the last
// chunk, so any entry can be read without those before it.
class ChunkRunTable
{
public:
    ChunkRunTable(const Box &stsc, const ChunkOffsets &offsets)
    {
        ByteReader reader(stsc.payload);
        reader.Skip(4);
        count_ = reader.Count(12);
        // Read in place: the count is known to fit the box.
        entries_ = reader.Take(size_t(count_) * 12).data();
        chunkEnd_ = uint64_t(offsets.Count()) + 1;
    }

    uint32_t Count() const { return count_; }
    // Entry `run`, counting from 0: false where it names chunks that are not
    // there or runs backwards.
    bool Read(uint32_t run, ChunkRunSpan &span) const
    {
        const uint8_t *entry = entries_ + size_t(run) * 12;
        span.first = BigEndian32(entry);
        span.end = run + 1 < count_ ? BigEndian32(entry + 12) : chunkEnd_;
        span.samplesPerChunk = BigEndian32(entry + 4);
        span.descriptionIndex = BigEndian32(entry + 8);
        return span.first >= 1 && span.end >= span.first && span.end <= chunkEnd_;
    }

private:
    const uint8_t *entries_ = nullptr;
    uint32_t count_ = 0;
    uint64_t chunkEnd_ = 0;
};

// Walks the sample-to-chunk table 'stsc' over `offsets`, calling `visit` for
// each of its runs of chunks in file order. Throws MovieError "a track's
// sample tables are damaged" when a run names chunks that are not there or
// runs backwards.
template <class Visit>
void WalkChunkRuns(const Box &stsc, const ChunkOffsets &offsets, Visit visit)
{
    const ChunkRunTable table(stsc, offsets);
    for (uint32_t run = 0; run < table.Count(); ++run) {
        ChunkRunSpan span;
        if (!table.Read(run, span))
            ThrowDamaged();
        visit(span);
    }
}

// Calls `visit` for every chunk of `run`, with the samples it holds: none
// once `sampleCount` samples are placed, `sample` counting those placed.
template <class Visit>
void WalkRun(const ChunkRunSpan &run, const ChunkOffsets &offsets, uint64_t sampleCount, uint64_t &sample, Visit visit)
{
    for (uint64_t chunk = run.first; chunk < run.end; ++chunk) {
        const uint64_t samples = std::min<uint64_t>(run.samplesPerChunk, sampleCount - sample);
        sample += samples;
        visit(ChunkRun{chunk, offsets.At(chunk), samples, run.descriptionIndex});
    }
}

// Walks the sample-to-chunk table as WalkChunkRuns does, calling `visit` for
// every chunk in file order.
template <class Visit>
void WalkChunks(const Box &stsc, const ChunkOffsets &offsets, uint64_t sampleCount, Visit visit)
{
    uint64_t sample = 0;
    WalkChunkRuns(stsc, offsets, [&](const ChunkRunSpan &run) { WalkRun(run, offsets, sampleCount, sample, visit); });
}

// The bytes old-style sound keeps in its chunks. Its size table gives every
// sample a size of 1, which counts samples, not bytes: readers take a
// chunk's bytes from the track's sound descriptions instead, in frames of
// so many samples and so many bytes, and so does this. Compressed frames
// (IMA 4:1, MACE, GSM) hold fewer bytes than samples; uncompressed sound,
// whatever name its format has ('twos', 'lpcm', "ms" with the wave number
// of PCM, ...), is a frame of one sample on every channel.
class SoundChunkSizes
{
public:
    explicit SoundChunkSizes(const Box &stbl);

    // Whether a description has a format that readers decode as sound,
    // which makes a track that names no kind a sound track.
    bool SoundFormat() const { return soundFormat_; }

    // The bytes of a chunk of `samples` samples under sample description
    // `descriptionIndex` (counting from 1), in whole frames; one a sample
    // for a description whose frames are not known.
    uint64_t Bytes(uint64_t samples, uint32_t descriptionIndex) const
    {
        const Frame &frame = descriptionIndex >= 1 && descriptionIndex <= frames_.size()
                                 ? frames_[descriptionIndex - 1]
                                 : widest_;
        const uint64_t frames = samples / frame.samples + (samples % frame.samples != 0 ? 1 : 0);
        if (frames > UINT64_MAX / frame.bytes)
            return UINT64_MAX;
        return frames * frame.bytes;
    }

private:
    struct Frame
    {
        uint32_t samples = 1;
        uint32_t bytes = 1;
    };
    static Frame FrameOf(uint32_t format, std::span<const uint8_t> fields);

    std::vector<Frame> frames_; // one per description
    Frame widest_;              // for an index that names no description: the most bytes a sample, at least one
    bool soundFormat_ = false;
};

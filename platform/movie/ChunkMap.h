#pragma once

#include "platform/movie/Box.h"
#include "platform/movie/TopLevelLayout.h"

#include <cstdint>
#include <vector>

// The bytes the media of a movie's tracks spans in its file, from the chunk
// offsets, the sample-to-chunk tables and the sample sizes, in one pass over
// them: from the first byte of the chunk that begins first to the end of the
// chunk that ends last. Whether a movie can be changed in place hangs on it.
struct MediaExtent
{
    uint64_t begin = UINT64_MAX; // no chunks: nothing
    uint64_t end = 0;

    // Throws MovieError when a track's sample tables do not agree.
    static MediaExtent Of(const Box &moov);
    // Whether [begin, end) lies wholly before or after the media.
    bool Outside(uint64_t rangeBegin, uint64_t rangeEnd) const { return rangeEnd <= begin || rangeBegin >= end; }
};

// The loops of the extent pass over tables of 32-bit words, as they lie in
// a file. `widen` takes a run of one-sample chunks at 32-bit offsets:
// widens [begin, end) to take in each chunk, its size the 32-bit word at
// the same place in `sizes`. `span` widens [least, greatest] to take in
// each of `count` words; `sum` adds them up (no sum of up to 2^32 words
// overflows).
using WidenExtentFunction = void (*)(const uint8_t *offsets, const uint8_t *sizes, uint64_t count, uint64_t &begin,
                                     uint64_t &end);
using SpanOfWordsFunction = void (*)(const uint8_t *words, uint64_t count, uint32_t &least, uint32_t &greatest);
using SumOfWordsFunction = uint64_t (*)(const uint8_t *words, uint64_t count);
struct WidenExtentLoop
{
    const char *name;
    WidenExtentFunction widen;
    SpanOfWordsFunction span;
    SumOfWordsFunction sum;
};
// The plain loop first, then each vector loop this processor runs; the
// pass takes the last. All of them must measure alike.
std::vector<WidenExtentLoop> RunnableWidenExtentLoops();

// Where the media of a movie's tracks lies in its file, in the same pass as
// its extent: for each top-level box, the first and the last byte of media
// in it. A save checks it before it rewrites any byte inside the media's
// extent.
class ChunkMap
{
public:
    // Throws MovieError when a track's sample tables do not agree.
    static ChunkMap Of(const Box &moov, const TopLevelLayout &layout);

    // Whether media may have a byte in [begin, end): false only where no
    // media lies between the first and the last byte of media of each
    // top-level box the range touches.
    bool Overlaps(uint64_t begin, uint64_t end) const;
    // The end of the chunk that ends last; 0 without chunks.
    uint64_t End() const { return end_; }

private:
    struct Extent
    {
        uint64_t begin = UINT64_MAX;
        uint64_t end = 0;
    };
    void Add(uint64_t begin, uint64_t end);

    std::vector<uint64_t> boxStarts_; // the top-level boxes', then where they end
    std::vector<Extent> extents_;     // one per box, then one for what follows them
    uint64_t end_ = 0;
    size_t last_ = SIZE_MAX; // the box the last chunk fell in
};

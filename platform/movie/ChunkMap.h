#pragma once

#include "platform/movie/Box.h"

#include <cstdint>
#include <utility>
#include <vector>

// Where the media of a movie's tracks lies in its file: every chunk's byte
// range, from the chunk offsets, the sample-to-chunk table and the sample
// sizes. A save checks it before it rewrites or cuts any byte of the file.
class ChunkMap
{
public:
    // Throws MovieError when a track's sample tables do not agree.
    static ChunkMap Of(const Box &moov);

    // Whether any chunk has a byte in [begin, end).
    bool Overlaps(uint64_t begin, uint64_t end) const;
    // The end of the chunk that ends last; 0 without chunks.
    uint64_t End() const { return ranges_.empty() ? 0 : ranges_.back().second; }

private:
    // Sorted, merged, each [begin, end).
    std::vector<std::pair<uint64_t, uint64_t>> ranges_;
};

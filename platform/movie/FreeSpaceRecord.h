#pragma once

#include "platform/movie/MovieSource.h"
#include "platform/movie/TopLevelLayout.h"

#include <cstdint>
#include <vector>

// What the inside of a movie file's free boxes held when it was read, as a
// digest of each block: a save writes into free space only where the file
// still holds that, so that it never writes over what another program put
// there since.
class FreeSpaceRecord
{
public:
    // Records the inside of each whole 'free' and 'skip' box of `layout`, as
    // `source` holds it, in file order; a box that would take the bytes read
    // past `budget` is left out.
    void Take(MovieSource &source, const TopLevelLayout &layout, uint64_t budget);
    // Whether the inside of `box` was recorded.
    bool Recorded(const TopLevelBox &box) const;
    // Whether the recorded space in [begin, end), a block at least, holds in
    // `file` what it held; a range with no recorded space holds nothing.
    bool Holds(MovieSource &file, uint64_t begin, uint64_t end) const;
    // How much of [begin, end) lies in recorded space.
    uint64_t RecordedBytes(uint64_t begin, uint64_t end) const;

private:
    struct Inside
    {
        uint64_t begin = 0;
        uint64_t end = 0;
        std::vector<uint64_t> blocks; // the digest of each block from `begin`
    };
    std::vector<Inside> insides_; // in file order
};

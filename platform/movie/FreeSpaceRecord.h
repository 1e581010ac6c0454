#pragma once

#include "platform/movie/Box.h"
#include "platform/movie/MovieSource.h"
#include "platform/movie/TopLevelLayout.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// What the inside of a movie file's free boxes held when it was read, or as
// the last save left it: a digest of each block, or the bytes themselves
// where they are in memory. A save writes into free space only where the
// file still holds that, so that it never writes over what another program
// put there since.
class FreeSpaceRecord
{
public:
    // Records the inside of each whole 'free' and 'skip' box of `layout`, as
    // `source` holds it, in file order; a box that would take the bytes read
    // past `budget` is left out.
    void Take(MovieSource &source, const TopLevelLayout &layout, uint64_t budget);

    // What a save changed, for renewing a record without reading again
    // what it knows already.
    struct SaveChanges
    {
        const FreeSpaceRecord *before = nullptr; // the record before the save
        std::vector<std::pair<uint64_t, uint64_t>> written; // the ranges the save wrote
        // Bytes the file holds from `memoryOffset` on, in memory: the
        // header the save retired.
        std::shared_ptr<const Payload> memory;
        uint64_t memoryOffset = 0;
    };
    // The same after a save: the space it did not write keeps what
    // `changes.before` recorded, and what is in memory is taken from there;
    // only the rest is read from `source`, the file as the save left it.
    void Take(MovieSource &source, const TopLevelLayout &layout, uint64_t budget, const SaveChanges &changes);

    // Whether the inside of `box` was recorded.
    bool Recorded(const TopLevelBox &box) const;
    // Whether the recorded space in [begin, end), a block at least, holds in
    // `file` what it held; a range with no recorded space holds nothing.
    bool Holds(MovieSource &file, uint64_t begin, uint64_t end) const;
    // How much of [begin, end) lies in recorded space.
    uint64_t RecordedBytes(uint64_t begin, uint64_t end) const;

private:
    // Blocks lie at offsets that are multiples of their size, so that the
    // same bytes of the file make the same blocks whichever box holds them.
    struct Inside
    {
        uint64_t begin = 0;
        uint64_t end = 0;
        // The digest of each block's bytes in [begin, end), from the one
        // that holds `begin`; or, where the bytes are in memory, none.
        std::vector<uint64_t> blocks;
        std::shared_ptr<const Payload> memory; // holds [begin, end) from `memoryOffset`
        uint64_t memoryOffset = 0;
    };
    std::vector<Inside> insides_; // in file order
};

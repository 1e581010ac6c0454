#pragma once

#include "platform/movie/MovieSource.h"

#include <cstdint>
#include <vector>

// Where one top-level box of a movie file lies.
struct TopLevelBox
{
    uint32_t type = 0;
    uint64_t offset = 0;
    uint64_t size = 0;
    uint32_t headerSize = 0;
    bool sizeToEnd = false; // stored size 0: the box runs to the end of the file
};

// The top-level boxes of a movie file, found by reading their headers only.
struct TopLevelLayout
{
    std::vector<TopLevelBox> boxes;
    // The last box claims more bytes than the file holds.
    bool truncated = false;

    const TopLevelBox *First(uint32_t type) const;
    bool Has(uint32_t type) const { return First(type) != nullptr; }
};

// Throws MovieError when the file is no box tree at all.
TopLevelLayout ScanTopLevel(MovieSource &source);

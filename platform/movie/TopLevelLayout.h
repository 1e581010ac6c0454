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

    bool operator==(const TopLevelBox &) const = default;
};

// Real movies have a handful of top-level boxes, and the format allows
// many; this bounds the header reads.
constexpr size_t kMaximumTopLevelBoxes = 1'000'000;

// What follows the last whole box of a file, when anything does.
enum class FileTail {
    None,
    CutBox,  // a box cut short: it claims more bytes than the file holds
    Zeros,   // zero bytes, as some recorders pad their files
    NotABox, // bytes that do not begin a box
};

// The top-level boxes of a movie file, found by reading their headers only.
struct TopLevelLayout
{
    std::vector<TopLevelBox> boxes; // a box cut short is the last one
    // The last box claims more bytes than the file holds.
    bool truncated = false;
    FileTail tail = FileTail::None;
    uint64_t tailOffset = 0; // where the whole boxes end, with a tail
    std::vector<uint8_t> tailStart; // its first bytes, up to a box header's 16

    const TopLevelBox *First(uint32_t type) const;
    bool Has(uint32_t type) const { return First(type) != nullptr; }

    bool operator==(const TopLevelLayout &) const = default;
};

// Throws MovieError when the file is no box tree at all.
TopLevelLayout ScanTopLevel(MovieSource &source);
// Whether the file's top-level boxes and tail are `layout`, found without
// keeping a list of them. Throws MovieError when the file is no box tree.
bool IsLaidOutAs(MovieSource &source, const TopLevelLayout &layout);

#pragma once

#include "platform/movie/ByteStreams.h"
#include "platform/movie/MovieSource.h"

#include <cstdint>
#include <map>
#include <span>
#include <vector>

// One box of a movie header. Container boxes hold their children; every other
// box keeps its payload (the bytes after its header) untouched, so that what
// the engine does not understand is written back exactly as it was read.
struct Box
{
    uint32_t type = 0;
    bool container = false;
    Bytes payload;
    std::vector<Box> children;

    Box *Child(uint32_t childType);
    const Box *Child(uint32_t childType) const;
    // The box at the end of a path of child types, or nullptr.
    const Box *Find(std::initializer_list<uint32_t> path) const;
    Box *Find(std::initializer_list<uint32_t> path);
    // The same, throwing MovieError "a track has no <what>" when it is missing.
    const Box &Required(std::initializer_list<uint32_t> path, const char *what) const;

    static Box Leaf(uint32_t type, Bytes payload);
    static Box Container(uint32_t type, std::vector<Box> children = {});
};

// Whether boxes of this type are read as a list of child boxes.
bool IsContainerType(uint32_t type);

// Parses the boxes that fill `data` exactly. Throws MovieError on a size that
// is too small, runs past the end, or nests deeper than any real movie does.
std::vector<Box> ParseBoxes(std::span<const uint8_t> data, int depth = 0);
// The same for the `size` bytes of `source` from `offset`, reading each box
// in turn and each leaf's payload straight into its box, in file order.
std::vector<Box> ReadBoxes(MovieSource &source, uint64_t offset, uint64_t size, int depth = 0);

// Boxes to write in place of others, found by address: a save writes the
// header with new sample tables without copying the rest of it.
using BoxReplacements = std::map<const Box *, const Box *>;

// The box's size once written, header included.
uint64_t BoxSize(const Box &box, const BoxReplacements *replacements = nullptr);
void AppendBox(Bytes &out, const Box &box, const BoxReplacements *replacements = nullptr);

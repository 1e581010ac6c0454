#pragma once

#include "platform/movie/ByteStreams.h"

#include <cstdint>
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

// The box's size once written, header included.
uint64_t BoxSize(const Box &box);
void AppendBox(Bytes &out, const Box &box);

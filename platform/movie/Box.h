#pragma once

#include "platform/movie/ByteStreams.h"
#include "platform/movie/MovieSource.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <vector>

// The bytes of a leaf box: its own, or a part of a header read whole, which
// the boxes read from it share without copying it. Changing them through
// Mutable() makes them the box's own first.
class Payload
{
public:
    Payload() = default;
    Payload(Bytes bytes) : owned_(std::move(bytes)) {}
    // A view of `bytes`, which `keeper` keeps alive.
    Payload(std::shared_ptr<const void> keeper, std::span<const uint8_t> bytes)
        : keeper_(std::move(keeper)), view_(bytes)
    {
    }

    const uint8_t *data() const { return keeper_ ? view_.data() : owned_.data(); }
    size_t size() const { return keeper_ ? view_.size() : owned_.size(); }
    bool empty() const { return size() == 0; }
    const uint8_t *begin() const { return data(); }
    const uint8_t *end() const { return data() + size(); }
    uint8_t operator[](size_t index) const { return data()[index]; }
    operator std::span<const uint8_t>() const { return {data(), size()}; }

    Bytes &Mutable();

    friend bool operator==(const Payload &one, const Payload &other)
    {
        return std::equal(one.begin(), one.end(), other.begin(), other.end());
    }

private:
    Bytes owned_;
    std::shared_ptr<const void> keeper_; // set for a view
    std::span<const uint8_t> view_;
};

// One box of a movie header. Container boxes hold their children; every other
// box keeps its payload (the bytes after its header) untouched, so that what
// the engine does not understand is written back exactly as it was read.
struct Box
{
    uint32_t type = 0;
    bool container = false;
    Payload payload;
    std::vector<Box> children;
    // The whole box as it was read, when it was read from a header held in
    // memory: a box that still holds what it held then is written from
    // these, its original bytes.
    Payload read;

    Box *Child(uint32_t childType);
    const Box *Child(uint32_t childType) const;
    // The box at the end of a path of child types, or nullptr.
    const Box *Find(std::initializer_list<uint32_t> path) const;
    Box *Find(std::initializer_list<uint32_t> path);
    // The same, throwing MovieError "a track has no <what>" when it is missing.
    const Box &Required(std::initializer_list<uint32_t> path, const char *what) const;

    static Box Leaf(uint32_t type, Payload payload);
    static Box Container(uint32_t type, std::vector<Box> children = {});
};

// Whether boxes of this type are read as a list of child boxes.
bool IsContainerType(uint32_t type);

// Parses the boxes that fill `data` exactly, copying their payloads. Throws
// MovieError on a size that is too small, runs past the end, or nests deeper
// than any real movie does.
std::vector<Box> ParseBoxes(std::span<const uint8_t> data, int depth = 0);
// The same for boxes in memory that `keeper` keeps alive: their payloads are
// views of it.
std::vector<Box> ParseBoxes(const std::shared_ptr<const void> &keeper, std::span<const uint8_t> data, int depth = 0);

// Boxes to write in place of others, found by address: a save writes the
// header with new sample tables without copying the rest of it.
using BoxReplacements = std::map<const Box *, const Box *>;

// The box's size once written, header included.
uint64_t BoxSize(const Box &box, const BoxReplacements *replacements = nullptr);
void AppendBox(Bytes &out, const Box &box, const BoxReplacements *replacements = nullptr);

// A box tree laid out for writing as pieces of memory that follow one
// another, with nothing copied: a box that holds what it held when it was
// read is written from its original bytes, and in any other box each
// payload is written from where it lies. Neighbours in memory make one piece.
class BoxPieces
{
public:
    BoxPieces() = default;
    BoxPieces(const BoxPieces &) = delete; // the pieces point into it
    BoxPieces &operator=(const BoxPieces &) = delete;

    // Lays out `box` after what is laid out already; returns its size.
    uint64_t Append(const Box &box, const BoxReplacements *replacements = nullptr);
    // The pieces in order, neighbours in memory joined.
    std::vector<std::span<const uint8_t>> Pieces() const;

private:
    std::deque<std::array<uint8_t, 16>> headers_; // box headers written anew
    std::vector<std::span<const uint8_t>> pieces_;
};

// The pieces without their first `count` bytes.
std::vector<std::span<const uint8_t>> WithoutFirstBytes(std::vector<std::span<const uint8_t>> pieces, uint64_t count);
// The bytes of the pieces together.
uint64_t PiecesSize(std::span<const std::span<const uint8_t>> pieces);

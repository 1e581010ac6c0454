/*
 * Parses size-and-type boxes into a tree of Box values, recursing into the listed container types.
 * Payloads either view bytes kept alive by a shared keeper or own a copy; Mutable switches a
 * payload to its own copy before a change. BoxSize and AppendBox write a tree into bytes, with
 * boxes swapped through a replacements map. BoxPieces builds the same output as a list of spans,
 * reusing the bytes of unchanged boxes and adding only new headers.
 */
#include "platform/movie/Box.h"

#include "platform/movie/FourCC.h"
#include "platform/movie/MovieError.h"

#include <algorithm>
#include <array>

namespace {

// The boxes whose payload is nothing but child boxes. Everything else, udta
// and meta included, is kept as opaque bytes.
constexpr std::array kContainerTypes = {
    FourCC("moov"), FourCC("trak"), FourCC("mdia"), FourCC("minf"), FourCC("stbl"),
    FourCC("edts"), FourCC("dinf"), FourCC("tref"), FourCC("gmhd"), FourCC("mvex"),
};

// Parsing throws past this depth, so nested containers cannot recurse without bound.
constexpr int kMaximumDepth = 16;

}

bool IsContainerType(uint32_t type)
{
    return std::find(kContainerTypes.begin(), kContainerTypes.end(), type) != kContainerTypes.end();
}

Box *Box::Child(uint32_t childType)
{
    // Returns the first match; later children of the same type are never found this way.
    for (Box &child : children)
        if (child.type == childType)
            return &child;
    return nullptr;
}

const Box *Box::Child(uint32_t childType) const
{
    // Reuses the non-const search, which changes nothing.
    return const_cast<Box *>(this)->Child(childType);
}

Box *Box::Find(std::initializer_list<uint32_t> path)
{
    // An empty path returns this box itself.
    Box *box = this;
    for (uint32_t type : path) {
        box = box->Child(type);
        if (!box)
            return nullptr;
    }
    return box;
}

const Box *Box::Find(std::initializer_list<uint32_t> path) const
{
    return const_cast<Box *>(this)->Find(path);
}

const Box &Box::Required(std::initializer_list<uint32_t> path, const char *what) const
{
    const Box *box = Find(path);
    // The message assumes the box belongs to a track.
    if (!box)
        throw MovieError(std::string("a track has no ") + what);
    return *box;
}

Box Box::Leaf(uint32_t type, Payload payload)
{
    Box box;
    box.type = type;
    box.payload = std::move(payload);
    return box;
}

Box Box::Container(uint32_t type, std::vector<Box> children)
{
    Box box;
    box.type = type;
    box.container = true;
    box.children = std::move(children);
    return box;
}

Bytes &Payload::Mutable()
{
    // The first change copies the viewed bytes and drops the keeper; later calls return the copy
    // directly. The moved data pointer is what AsRead takes as a change.
    if (keeper_) {
        owned_.assign(view_.begin(), view_.end());
        keeper_.reset();
        view_ = {};
    }
    return owned_;
}

std::vector<Box> ParseBoxes(const std::shared_ptr<const void> &keeper, std::span<const uint8_t> data, int depth)
{
    if (depth > kMaximumDepth)
        throw MovieError("its boxes nest too deeply");
    std::vector<Box> boxes;
    ByteReader reader(data);
    while (reader.Remaining() > 0) {
        // Some writers end a container with a 32-bit zero terminator.
        if (reader.Remaining() < 8) {
            // A trailing run of under 8 bytes is accepted only if all of them are zero.
            const auto rest = reader.Take(reader.Remaining());
            if (std::any_of(rest.begin(), rest.end(), [](uint8_t b) { return b != 0; }))
                throw MovieError("a box is cut short");
            break;
        }
        const size_t start = reader.Position();
        uint64_t boxSize = reader.U32();
        const uint32_t type = reader.U32();
        // A 32-bit size of 1 means a 64-bit size follows, making the header 16 bytes instead of 8.
        if (boxSize == 1) {
            if (reader.Remaining() < 8)
                throw MovieError("a box's size does not fit the box around it");
            boxSize = reader.U64();
        }
        const size_t headerSize = reader.Position() - start;
        if (boxSize == 0)
            throw MovieError("a box inside the header has no size");
        // The underflow test comes first, so the subtraction is never taken with boxSize below
        // headerSize.
        if (boxSize < headerSize || boxSize - headerSize > reader.Remaining())
            throw MovieError("a box's size does not fit the box around it");
        const auto content = reader.Take(size_t(boxSize - headerSize));
        Box box;
        box.type = type;
        if (keeper)
            box.read = Payload(keeper, data.subspan(start, size_t(boxSize)));
        if (IsContainerType(type)) {
            box.container = true;
            box.children = ParseBoxes(keeper, content, depth + 1);
        } else {
            // With a keeper the payload views the parsed buffer; without one it copies the bytes.
            box.payload = keeper ? Payload(keeper, content) : Payload(Bytes(content.begin(), content.end()));
        }
        boxes.push_back(std::move(box));
    }
    return boxes;
}

std::vector<Box> ParseBoxes(std::span<const uint8_t> data, int depth)
{
    // No keeper: payloads are copied and read stays empty, so AsRead never reuses these boxes.
    return ParseBoxes(nullptr, data, depth);
}

namespace {

const Box &Written(const Box &box, const BoxReplacements *replacements)
{
    if (replacements) {
        // Replacements are keyed by the original box's address, and children of a replacement are
        // looked up too.
        if (auto found = replacements->find(&box); found != replacements->end())
            return *found->second;
    }
    return box;
}

}

uint64_t BoxSize(const Box &original, const BoxReplacements *replacements)
{
    const Box &box = Written(original, replacements);
    uint64_t content = 0;
    if (box.container) {
        for (const Box &child : box.children)
            content += BoxSize(child, replacements);
    } else {
        content = box.payload.size();
    }
    // The header is 8 bytes unless the total would pass 32 bits: 100 content bytes give 108.
    return content + 8 <= UINT32_MAX ? content + 8 : content + 16;
}

void AppendBox(Bytes &out, const Box &original, const BoxReplacements *replacements)
{
    const Box &box = Written(original, replacements);
    ByteWriter writer(out);
    const uint64_t size = BoxSize(box, replacements);
    if (size <= UINT32_MAX) {
        writer.U32(uint32_t(size));
        writer.U32(box.type);
    } else {
        writer.U32(1);
        writer.U32(box.type);
        writer.U64(size);
    }
    if (box.container) {
        for (const Box &child : box.children)
            AppendBox(out, child, replacements);
    } else {
        writer.Append(box.payload);
    }
}

namespace {

// Whether `box` holds just what it held when it was read: its type, and its
// payload or its children, all read, where they were read. Only pointers are
// compared: what was read is never changed, and a box changed in any way
// holds a payload or a child read elsewhere, or none.
bool AsRead(const Box &box, const BoxReplacements *replacements)
{
    const std::span<const uint8_t> read = box.read;
    // An empty read means the box was built or copied; a changed type also stops reuse.
    if (read.empty() || ByteReader(read.subspan(4)).U32() != box.type)
        return false;
    // The payload or first child starts after an 8-byte header or a 16-byte one.
    const uint8_t *at = read.data() + (ByteReader(read).U32() == 1 ? 16 : 8);
    const uint8_t *end = read.data() + read.size();
    if (!box.container)
        return box.payload.data() == at && box.payload.size() == size_t(end - at);
    // Each child must lie, as read, right after the one before it.
    for (const Box &original : box.children) {
        const Box &child = Written(original, replacements);
        if (child.read.data() != at || !AsRead(child, replacements))
            return false;
        at += child.read.size();
    }
    // A container may end in a few zero bytes that are no box.
    return end - at < 8;
}

}

uint64_t BoxPieces::Append(const Box &original, const BoxReplacements *replacements)
{
    const Box &box = Written(original, replacements);
    if (AsRead(box, replacements)) {
        // An unchanged box is reused whole as one span of the read bytes.
        pieces_.push_back(box.read);
        return box.read.size();
    }
    // The header's place is kept until the size is known.
    const size_t headerPiece = pieces_.size();
    // An empty placeholder keeps the header's place ahead of the children's pieces.
    pieces_.emplace_back();
    uint64_t content = 0;
    if (box.container) {
        for (const Box &child : box.children)
            content += Append(child, replacements);
    } else {
        content = box.payload.size();
        // An empty payload adds no piece.
        if (!box.payload.empty())
            pieces_.push_back(box.payload);
    }
    const uint64_t size = content + 8 <= UINT32_MAX ? content + 8 : content + 16;
    std::array<uint8_t, 16> &header = headers_.emplace_back();
    const auto put = [&](size_t at, uint64_t value, size_t width) {
        for (size_t i = 0; i < width; ++i)
            header[at + i] = uint8_t(value >> (8 * (width - 1 - i)));
    };
    const bool wide = size > UINT32_MAX;
    put(0, wide ? 1 : size, 4);
    put(4, box.type, 4);
    if (wide)
        put(8, size, 8);
    // The span points into headers_, so the pieces stay valid only while this BoxPieces and the
    // read bytes live.
    pieces_[headerPiece] = std::span<const uint8_t>(header.data(), wide ? 16 : 8);
    return size;
}

std::vector<std::span<const uint8_t>> BoxPieces::Pieces() const
{
    std::vector<std::span<const uint8_t>> joined;
    for (const auto &piece : pieces_) {
        // Spans contiguous in memory merge, so unchanged siblings read from one buffer become one
        // piece.
        if (!joined.empty() && joined.back().data() + joined.back().size() == piece.data())
            joined.back() = std::span(joined.back().data(), joined.back().size() + piece.size());
        else
            joined.push_back(piece);
    }
    return joined;
}

std::vector<std::span<const uint8_t>> WithoutFirstBytes(std::vector<std::span<const uint8_t>> pieces, uint64_t count)
{
    auto piece = pieces.begin();
    // Drops whole pieces first: pieces of 8 and 100 with count 10 lose the 8, and the 100 becomes
    // 98. A count past the total leaves nothing.
    for (; piece != pieces.end() && count >= piece->size(); ++piece)
        count -= piece->size();
    if (piece != pieces.end())
        *piece = piece->subspan(size_t(count));
    pieces.erase(pieces.begin(), piece);
    return pieces;
}

uint64_t PiecesSize(std::span<const std::span<const uint8_t>> pieces)
{
    uint64_t size = 0;
    // Summed in 64 bits, so pieces totalling over 4 GiB do not overflow.
    for (const auto &piece : pieces)
        size += piece.size();
    return size;
}

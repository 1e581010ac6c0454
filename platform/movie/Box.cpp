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

constexpr int kMaximumDepth = 16;

}

bool IsContainerType(uint32_t type)
{
    return std::find(kContainerTypes.begin(), kContainerTypes.end(), type) != kContainerTypes.end();
}

Box *Box::Child(uint32_t childType)
{
    for (Box &child : children)
        if (child.type == childType)
            return &child;
    return nullptr;
}

const Box *Box::Child(uint32_t childType) const
{
    return const_cast<Box *>(this)->Child(childType);
}

Box *Box::Find(std::initializer_list<uint32_t> path)
{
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
            const auto rest = reader.Take(reader.Remaining());
            if (std::any_of(rest.begin(), rest.end(), [](uint8_t b) { return b != 0; }))
                throw MovieError("a box is cut short");
            break;
        }
        const size_t start = reader.Position();
        uint64_t boxSize = reader.U32();
        const uint32_t type = reader.U32();
        if (boxSize == 1) {
            if (reader.Remaining() < 8)
                throw MovieError("a box's size does not fit the box around it");
            boxSize = reader.U64();
        }
        const size_t headerSize = reader.Position() - start;
        if (boxSize == 0)
            throw MovieError("a box inside the header has no size");
        if (boxSize < headerSize || boxSize - headerSize > reader.Remaining())
            throw MovieError("a box's size does not fit the box around it");
        const auto content = reader.Take(size_t(boxSize - headerSize));
        Box box;
        box.type = type;
        if (IsContainerType(type)) {
            box.container = true;
            box.children = ParseBoxes(keeper, content, depth + 1);
        } else {
            box.payload = keeper ? Payload(keeper, content) : Payload(Bytes(content.begin(), content.end()));
        }
        boxes.push_back(std::move(box));
    }
    return boxes;
}

std::vector<Box> ParseBoxes(std::span<const uint8_t> data, int depth)
{
    return ParseBoxes(nullptr, data, depth);
}

namespace {

const Box &Written(const Box &box, const BoxReplacements *replacements)
{
    if (replacements) {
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

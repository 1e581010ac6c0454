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

Box Box::Leaf(uint32_t type, Bytes payload)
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

std::vector<Box> ParseBoxes(std::span<const uint8_t> data, int depth)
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
        uint64_t size = reader.U32();
        const uint32_t type = reader.U32();
        if (size == 1)
            size = reader.U64();
        const size_t headerSize = reader.Position() - start;
        if (size == 0)
            throw MovieError("a box inside the header has no size");
        if (size < headerSize || size - headerSize > reader.Remaining())
            throw MovieError("a box's size does not fit the box around it");
        const auto payload = reader.Take(size_t(size - headerSize));
        Box box;
        box.type = type;
        if (IsContainerType(type)) {
            box.container = true;
            box.children = ParseBoxes(payload, depth + 1);
        } else {
            box.payload.assign(payload.begin(), payload.end());
        }
        boxes.push_back(std::move(box));
    }
    return boxes;
}

uint64_t BoxSize(const Box &box)
{
    uint64_t content = 0;
    if (box.container) {
        for (const Box &child : box.children)
            content += BoxSize(child);
    } else {
        content = box.payload.size();
    }
    return content + 8 <= UINT32_MAX ? content + 8 : content + 16;
}

void AppendBox(Bytes &out, const Box &box)
{
    ByteWriter writer(out);
    const uint64_t size = BoxSize(box);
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
            AppendBox(out, child);
    } else {
        writer.Append(box.payload);
    }
}

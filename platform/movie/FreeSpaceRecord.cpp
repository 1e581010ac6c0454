#include "platform/movie/FreeSpaceRecord.h"

#include "platform/movie/ByteStreams.h"
#include "platform/movie/FourCC.h"
#include "platform/movie/HeaderDigest.h"

#include <algorithm>

namespace {

// Small enough to read again at a save for the few bytes it writes there.
constexpr uint64_t kBlock = 64 << 10;

uint64_t BlockDigest(MovieSource &source, uint64_t offset, uint64_t size, Bytes &buffer)
{
    buffer.resize(size_t(size));
    source.ReadAt(offset, buffer);
    return DigestOf(buffer);
}

}

void FreeSpaceRecord::Take(MovieSource &source, const TopLevelLayout &layout, uint64_t budget)
{
    insides_.clear();
    Bytes buffer;
    uint64_t read = 0;
    layout.boxes.ForEach({FourCC("free"), FourCC("skip")}, [&](const TopLevelBox &box) {
        if (box.sizeToEnd || box.offset + box.size > source.Size())
            return;
        Inside inside{box.offset + box.headerSize, box.offset + box.size, {}};
        if (inside.begin == inside.end)
            return;
        if (inside.end - inside.begin > budget - read)
            return;
        read += inside.end - inside.begin;
        for (uint64_t at = inside.begin; at < inside.end; at += kBlock)
            inside.blocks.push_back(BlockDigest(source, at, std::min(kBlock, inside.end - at), buffer));
        insides_.push_back(std::move(inside));
    });
}

bool FreeSpaceRecord::Recorded(const TopLevelBox &box) const
{
    const uint64_t begin = box.offset + box.headerSize;
    if (begin == box.offset + box.size)
        return true; // nothing inside
    const auto inside = std::lower_bound(insides_.begin(), insides_.end(), begin,
                                         [](const Inside &one, uint64_t offset) { return one.begin < offset; });
    return inside != insides_.end() && inside->begin == begin && inside->end == box.offset + box.size;
}

uint64_t FreeSpaceRecord::RecordedBytes(uint64_t begin, uint64_t end) const
{
    uint64_t bytes = 0;
    auto inside = std::lower_bound(insides_.begin(), insides_.end(), begin,
                                   [](const Inside &one, uint64_t offset) { return one.end <= offset; });
    for (; inside != insides_.end() && inside->begin < end; ++inside)
        bytes += std::min(end, inside->end) - std::max(begin, inside->begin);
    return bytes;
}

bool FreeSpaceRecord::Holds(MovieSource &file, uint64_t begin, uint64_t end) const
{
    Bytes buffer;
    auto inside = std::lower_bound(insides_.begin(), insides_.end(), begin,
                                   [](const Inside &one, uint64_t offset) { return one.end <= offset; });
    for (; inside != insides_.end() && inside->begin < end; ++inside) {
        const uint64_t first = (std::max(begin, inside->begin) - inside->begin) / kBlock;
        const uint64_t last = (std::min(end, inside->end) - 1 - inside->begin) / kBlock;
        for (uint64_t block = first; block <= last; ++block) {
            const uint64_t at = inside->begin + block * kBlock;
            if (at + std::min(kBlock, inside->end - at) > file.Size()
                || BlockDigest(file, at, std::min(kBlock, inside->end - at), buffer) != inside->blocks[size_t(block)])
                return false;
        }
    }
    return true;
}

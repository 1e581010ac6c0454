/*
 * Records what the free and skip boxes of a movie file hold, so that a later check can tell
 * whether those bytes are still as they were. Each box's inside is cut into 64 KiB blocks aligned
 * to file offsets and kept as block digests, or kept as bytes when it lies in memory a save left
 * behind. Renewing after a save reuses the old record for space the save did not write and reads
 * only the rest. Holds compares the file with the record block by block.
 */
#include "platform/movie/FreeSpaceRecord.h"

#include "platform/movie/ByteStreams.h"
#include "platform/movie/FourCC.h"
#include "platform/movie/HeaderDigest.h"

#include <algorithm>
#include <cstring>

namespace {

// Small enough to read again at a save for the few bytes it writes there.
constexpr uint64_t kBlock = 64 << 10;

// Reads [offset, offset + size) into the reused buffer and digests it.
uint64_t BlockDigest(MovieSource &source, uint64_t offset, uint64_t size, Bytes &buffer)
{
    buffer.resize(size_t(size));
    source.ReadAt(offset, buffer);
    return DigestOf(buffer);
}

// The bytes of block `index` that lie in [begin, end).
std::pair<uint64_t, uint64_t> BlockPart(uint64_t index, uint64_t begin, uint64_t end)
{
    // With kBlock 65536, block 1 of [70000, 200000) is [70000, 131072).
    return {std::max(begin, index * kBlock), std::min(end, (index + 1) * kBlock)};
}

}

void FreeSpaceRecord::Take(MovieSource &source, const TopLevelLayout &layout, uint64_t budget)
{
    // With empty changes nothing is reused: every box taken is read and digested.
    Take(source, layout, budget, {});
}

void FreeSpaceRecord::Take(MovieSource &source, const TopLevelLayout &layout, uint64_t budget, const SaveChanges &changes)
{
    std::vector<Inside> insides;
    Bytes buffer;
    uint64_t read = 0;
    const auto untouched = [&](uint64_t begin, uint64_t end) {
        return std::none_of(changes.written.begin(), changes.written.end(),
                            [&](const auto &range) { return range.first < end && range.second > begin; });
    };
    // What the record before the save held of [begin, end), when all of it.
    const auto before = [&](uint64_t begin, uint64_t end) -> const Inside * {
        if (!changes.before)
            return nullptr;
        const auto &old = changes.before->insides_;
        // The only old inside that can cover begin is the last one starting at or before it, just
        // before upper_bound; it must also reach end.
        const auto inside = std::upper_bound(old.begin(), old.end(), begin,
                                             [](uint64_t offset, const Inside &one) { return offset < one.begin; });
        if (inside == old.begin() || (inside - 1)->end < end)
            return nullptr;
        return &*(inside - 1);
    };
    layout.boxes.ForEach({FourCC("free"), FourCC("skip")}, [&](const TopLevelBox &box) {
        // A box that runs to the end of the file, or past what source holds, is left unrecorded.
        if (box.sizeToEnd || box.offset + box.size > source.Size())
            return;
        Inside inside{box.offset + box.headerSize, box.offset + box.size, {}, {}, 0};
        if (inside.begin == inside.end)
            return;
        // read never passes budget, so budget - read cannot wrap; a box too big is skipped, but
        // later smaller ones may still fit.
        if (inside.end - inside.begin > budget - read)
            return;
        read += inside.end - inside.begin;
        const bool kept = untouched(inside.begin, inside.end);
        const uint64_t memoryEnd = changes.memory ? changes.memoryOffset + changes.memory->size() : 0;
        // Space the save did not write that lies wholly in the retired header's memory is known
        // byte for byte, so nothing is read.
        if (kept && changes.memory && inside.begin >= changes.memoryOffset && inside.end <= memoryEnd) {
            inside.memory = changes.memory;
            inside.memoryOffset = changes.memoryOffset;
            insides.push_back(std::move(inside));
            return;
        }
        const Inside *old = kept ? before(inside.begin, inside.end) : nullptr;
        if (old && old->memory) {
            inside.memory = old->memory;
            inside.memoryOffset = old->memoryOffset;
            insides.push_back(std::move(inside));
            return;
        }
        // Blocks follow file offsets: [70000, 200000) gives blocks 1, 2 and 3, the last being
        // [196608, 200000).
        for (uint64_t index = inside.begin / kBlock; index * kBlock < inside.end; ++index) {
            const auto [from, to] = BlockPart(index, inside.begin, inside.end);
            // An old digest is reused only when the old inside covered exactly this part of the
            // block; index - old->begin / kBlock is its place in old->blocks.
            if (old && BlockPart(index, old->begin, old->end) == std::pair(from, to))
                inside.blocks.push_back(old->blocks[size_t(index - old->begin / kBlock)]);
            else
                inside.blocks.push_back(BlockDigest(source, from, to - from, buffer));
        }
        insides.push_back(std::move(inside));
    });
    // The binary searches below rely on insides_ being in file order.
    insides_ = std::move(insides);
}

bool FreeSpaceRecord::Recorded(const TopLevelBox &box) const
{
    const uint64_t begin = box.offset + box.headerSize;
    if (begin == box.offset + box.size)
        return true; // nothing inside
    // Only an inside that starts and ends exactly with the box's inside counts.
    const auto inside = std::lower_bound(insides_.begin(), insides_.end(), begin,
                                         [](const Inside &one, uint64_t offset) { return one.begin < offset; });
    return inside != insides_.end() && inside->begin == begin && inside->end == box.offset + box.size;
}

uint64_t FreeSpaceRecord::RecordedBytes(uint64_t begin, uint64_t end) const
{
    uint64_t bytes = 0;
    // Starts at the first inside ending after begin; insides [100, 200) and [300, 400) give 100
    // bytes for [150, 350).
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
        // Whole blocks are compared, not only their part in [begin, end), because a digest covers
        // its whole block.
        const uint64_t first = std::max(begin, inside->begin) / kBlock;
        const uint64_t last = (std::min(end, inside->end) - 1) / kBlock;
        for (uint64_t index = first; index <= last; ++index) {
            const auto [from, to] = BlockPart(index, inside->begin, inside->end);
            // A file now shorter than a recorded block no longer holds it.
            if (to > file.Size())
                return false;
            if (inside->memory) {
                buffer.resize(size_t(to - from));
                file.ReadAt(from, buffer);
                if (std::memcmp(buffer.data(), inside->memory->data() + (from - inside->memoryOffset), buffer.size()) != 0)
                    return false;
            } else if (BlockDigest(file, from, to - from, buffer) != inside->blocks[size_t(index - inside->begin / kBlock)]) {
                return false;
            }
        }
    }
    return true;
}

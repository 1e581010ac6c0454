#include "platform/movie/ChunkMap.h"

#include "platform/movie/FourCC.h"
#include "platform/movie/HeaderBoxes.h"
#include "platform/movie/MovieError.h"

#include <algorithm>
#include <cstdint>

namespace {

const MovieError kDamaged("a track's sample tables are damaged");

bool IsSampleTablePart(uint32_t type)
{
    return type == FourCC("stco") || type == FourCC("co64") || type == FourCC("stsc") || type == FourCC("stsz")
           || type == FourCC("stz2");
}

size_t CountSampleTableParts(const Box &box)
{
    size_t count = 0;
    for (const Box &child : box.children)
        count += IsSampleTablePart(child.type) ? 1 : CountSampleTableParts(child);
    return count;
}

// Some readers take chunk offsets, sample-to-chunk and size tables from
// wherever they find them in a track, the last or the first of a kind: where
// a track's media lies is known for sure only when its sample table alone
// holds them, one of each.
void RequireTablesInPlace(const Box &trak, const Box *stbl)
{
    const auto count = [&](uint32_t type) {
        return stbl ? size_t(std::count_if(stbl->children.begin(), stbl->children.end(),
                                           [&](const Box &box) { return box.type == type; }))
                    : 0;
    };
    const size_t offsets = count(FourCC("stco")) + count(FourCC("co64"));
    const size_t runs = count(FourCC("stsc"));
    const size_t sizes = count(FourCC("stsz")) + count(FourCC("stz2"));
    if (CountSampleTableParts(trak) != offsets + runs + sizes)
        throw MovieError("a track keeps sample tables outside its sample table");
    if (offsets > 1 || runs > 1 || sizes > 1)
        throw MovieError("a track has two tables of the same kind in its sample table");
}

// The sizes of a track's samples, one after another, without expanding a
// common size into a table.
class SampleSizes
{
public:
    explicit SampleSizes(const Box &stbl)
    {
        if (const Box *stsz = stbl.Child(FourCC("stsz"))) {
            ByteReader header(stsz->payload);
            header.Skip(4);
            common_ = header.U32();
            count_ = header.U32();
            if (common_ == 0)
                table_ = ByteReader(std::span(stsz->payload).subspan(12));
        } else if (const Box *stz2 = stbl.Child(FourCC("stz2"))) {
            ByteReader header(stz2->payload);
            header.Skip(7);
            fieldBits_ = header.U8();
            count_ = header.U32();
            if (fieldBits_ != 4 && fieldBits_ != 8 && fieldBits_ != 16)
                throw kDamaged;
            table_ = ByteReader(std::span(stz2->payload).subspan(12));
        }
    }

    uint64_t Count() const { return count_; }
    uint32_t Common() const { return common_; }
    // The bytes of the next `count` samples.
    uint64_t Take(uint64_t count)
    {
        if (common_ != 0)
            return count * common_;
        uint64_t bytes = 0;
        if (fieldBits_ == 32) {
            // The common case, read without a check per sample.
            const auto table = table_.Take(size_t(std::min<uint64_t>(count, SIZE_MAX / 4) * 4));
            for (size_t at = 0; at < table.size(); at += 4)
                bytes += uint32_t(table[at]) << 24 | uint32_t(table[at + 1]) << 16 | uint32_t(table[at + 2]) << 8
                         | table[at + 3];
            return bytes;
        }
        for (uint64_t i = 0; i < count; ++i)
            bytes += Next();
        return bytes;
    }

private:
    uint64_t Next()
    {
        if (common_ != 0)
            return common_;
        if (fieldBits_ == 16)
            return table_.U16();
        if (fieldBits_ == 8)
            return table_.U8();
        if (fieldBits_ == 4) {
            if (nibble_ < 0)
                nibble_ = table_.U8();
            const uint64_t size = half_ ? (nibble_ & 0x0f) : (nibble_ >> 4);
            if (half_)
                nibble_ = -1;
            half_ = !half_;
            return size;
        }
        return table_.U32();
    }

    uint32_t common_ = 0;
    uint64_t count_ = 0;
    int fieldBits_ = 32;
    ByteReader table_{std::span<const uint8_t>()};
    int nibble_ = -1;
    bool half_ = false;
};

}

ChunkMap ChunkMap::Of(const Box &moov, const TopLevelLayout &layout)
{
    ChunkMap map;
    for (const TopLevelBox &box : layout.boxes)
        map.boxStarts_.push_back(box.offset);
    map.boxStarts_.push_back(layout.boxes.empty() ? 0 : layout.boxes.back().offset + layout.boxes.back().size);
    map.extents_.resize(map.boxStarts_.size());
    for (const Box &trak : moov.children) {
        if (trak.type != FourCC("trak"))
            continue;
        const Box *stbl = trak.Find({FourCC("mdia"), FourCC("minf"), FourCC("stbl")});
        RequireTablesInPlace(trak, stbl);
        // Every chunk is taken to lie in this file, whatever the track's
        // data reference says: readers read it from here, as a save must.
        const Box *offsetsBox = stbl ? stbl->Child(FourCC("stco")) : nullptr;
        if (stbl && !offsetsBox)
            offsetsBox = stbl->Child(FourCC("co64"));
        const Box *stsc = stbl ? stbl->Child(FourCC("stsc")) : nullptr;
        if (!offsetsBox || !stsc)
            continue; // no media of its own
        // The chunk offsets are read in place: a long movie has many.
        const bool wide = offsetsBox->type == FourCC("co64");
        ByteReader offsetsHeader(offsetsBox->payload);
        offsetsHeader.Skip(4);
        const uint32_t chunkCount = offsetsHeader.U32();
        const auto offsets = offsetsHeader.Take(size_t(chunkCount) * (wide ? 8 : 4));
        const auto chunkOffset = [&](uint64_t chunk) {
            uint64_t value = 0;
            const size_t width = wide ? 8 : 4;
            for (size_t i = 0; i < width; ++i)
                value = value << 8 | offsets[size_t(chunk - 1) * width + i];
            return value;
        };
        const std::vector<SampleToChunk> runs = ReadSampleToChunk(*stsc);
        SampleSizes sizes(*stbl);
        // Old-style sound counts samples of one byte that are not its bytes:
        // only the first byte of each of its chunks is known for sure.
        const Box *hdlr = trak.Find({FourCC("mdia"), FourCC("hdlr")});
        const bool sizesUnknown = hdlr && ReadHandlerType(*hdlr) == FourCC("soun") && sizes.Common() == 1;
        uint64_t sample = 0;
        for (size_t run = 0; run < runs.size(); ++run) {
            const uint64_t first = runs[run].firstChunk;
            const uint64_t end = run + 1 < runs.size() ? runs[run + 1].firstChunk : uint64_t(chunkCount) + 1;
            if (first < 1 || end < first || end > uint64_t(chunkCount) + 1)
                throw kDamaged;
            for (uint64_t chunk = first; chunk < end; ++chunk) {
                const uint64_t offset = chunkOffset(chunk);
                const uint64_t count = std::min<uint64_t>(runs[run].samplesPerChunk, sizes.Count() - sample);
                sample += count;
                uint64_t bytes = sizes.Take(count);
                if (sizesUnknown && bytes > 0)
                    bytes = 1;
                // A chunk the tables give no bytes still has a place, which
                // some readers read from: it must lie in the file too.
                map.Add(offset, offset + std::min(bytes, UINT64_MAX - offset));
            }
        }
    }
    return map;
}

void ChunkMap::Add(uint64_t begin, uint64_t end)
{
    end_ = std::max(end_, end);
    // Chunks mostly lie in the box of the chunk before.
    if (last_ < boxStarts_.size() && begin >= boxStarts_[last_]
        && (last_ + 1 == boxStarts_.size() || end <= boxStarts_[last_ + 1])) {
        extents_[last_].begin = std::min(extents_[last_].begin, begin);
        extents_[last_].end = std::max(extents_[last_].end, end);
        return;
    }
    // The box the chunk begins in, and every later one it reaches into.
    size_t box = size_t(std::upper_bound(boxStarts_.begin(), boxStarts_.end(), begin) - boxStarts_.begin());
    box = box == 0 ? 0 : box - 1;
    last_ = box;
    for (; box < boxStarts_.size(); ++box) {
        if (box > 0 && boxStarts_[box] >= end && boxStarts_[box] > begin)
            break;
        extents_[box].begin = std::min(extents_[box].begin, begin);
        extents_[box].end = std::max(extents_[box].end, end);
    }
}

bool ChunkMap::Overlaps(uint64_t begin, uint64_t end) const
{
    for (size_t box = 0; box < boxStarts_.size(); ++box) {
        const uint64_t boxEnd = box + 1 < boxStarts_.size() ? boxStarts_[box + 1] : UINT64_MAX;
        if (boxEnd <= begin || boxStarts_[box] >= end)
            continue;
        if (extents_[box].begin < end && extents_[box].end > begin)
            return true;
    }
    return false;
}

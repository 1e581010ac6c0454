#include "platform/movie/ChunkMap.h"

#include "platform/movie/FourCC.h"
#include "platform/movie/HeaderBoxes.h"
#include "platform/movie/MovieError.h"

#include <algorithm>

namespace {

const MovieError kDamaged("a track's sample tables are damaged");

// Whether the track's media lies in this file: its data references are all
// marked self-contained. Media in other files is not ours to guard.
bool MediaInThisFile(const Box &trak)
{
    const Box *dref = trak.Find({FourCC("mdia"), FourCC("minf"), FourCC("dinf"), FourCC("dref")});
    if (!dref)
        return true;
    ByteReader reader(dref->payload);
    reader.Skip(4);
    const uint32_t count = reader.U32();
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t size = reader.U32();
        reader.Skip(4); // type
        const uint32_t flags = reader.U32();
        if (!(flags & 1))
            return false;
        if (size < 12)
            throw kDamaged;
        reader.Skip(size - 12);
    }
    return true;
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

ChunkMap ChunkMap::Of(const Box &moov)
{
    ChunkMap map;
    for (const Box &trak : moov.children) {
        if (trak.type != FourCC("trak") || !MediaInThisFile(trak))
            continue;
        const Box *stbl = trak.Find({FourCC("mdia"), FourCC("minf"), FourCC("stbl")});
        const Box *offsetsBox = stbl ? stbl->Child(FourCC("stco")) : nullptr;
        if (stbl && !offsetsBox)
            offsetsBox = stbl->Child(FourCC("co64"));
        const Box *stsc = stbl ? stbl->Child(FourCC("stsc")) : nullptr;
        if (!offsetsBox || !stsc)
            continue; // no media of its own
        const std::vector<uint64_t> chunks = ReadChunkOffsets(*offsetsBox);
        const std::vector<SampleToChunk> runs = ReadSampleToChunk(*stsc);
        SampleSizes sizes(*stbl);
        // Old-style sound counts samples of one byte that are not its bytes:
        // only the first byte of each of its chunks is known for sure.
        const Box *hdlr = trak.Find({FourCC("mdia"), FourCC("hdlr")});
        const bool sizesUnknown = hdlr && ReadHandlerType(*hdlr) == FourCC("soun") && sizes.Common() == 1;
        uint64_t sample = 0;
        for (size_t run = 0; run < runs.size(); ++run) {
            const uint64_t first = runs[run].firstChunk;
            const uint64_t end = run + 1 < runs.size() ? runs[run + 1].firstChunk : chunks.size() + 1;
            if (first < 1 || end < first || end > chunks.size() + 1)
                throw kDamaged;
            for (uint64_t chunk = first; chunk < end; ++chunk) {
                const uint64_t offset = chunks[size_t(chunk - 1)];
                const uint64_t count = std::min<uint64_t>(runs[run].samplesPerChunk, sizes.Count() - sample);
                sample += count;
                uint64_t bytes = sizes.Take(count);
                if (sizesUnknown && bytes > 0)
                    bytes = 1;
                if (bytes > 0)
                    map.ranges_.emplace_back(offset, offset + std::min(bytes, UINT64_MAX - offset));
            }
        }
    }
    std::sort(map.ranges_.begin(), map.ranges_.end());
    std::vector<std::pair<uint64_t, uint64_t>> merged;
    for (const auto &range : map.ranges_) {
        if (!merged.empty() && range.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, range.second);
        else
            merged.push_back(range);
    }
    map.ranges_ = std::move(merged);
    return map;
}

bool ChunkMap::Overlaps(uint64_t begin, uint64_t end) const
{
    // The first range that ends after `begin`.
    auto it = std::upper_bound(ranges_.begin(), ranges_.end(), begin,
                               [](uint64_t value, const auto &range) { return value < range.second; });
    return it != ranges_.end() && it->first < end;
}

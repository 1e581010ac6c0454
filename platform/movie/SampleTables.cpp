#include "platform/movie/SampleTables.h"

#include "platform/movie/FourCC.h"
#include "platform/movie/MovieError.h"

#include <algorithm>

namespace {

const MovieError kDamaged("a track's sample tables are damaged");

}

SampleSizes::SampleSizes(const Box &stbl)
{
    if (const Box *stsz = stbl.Child(FourCC("stsz"))) {
        ByteReader header(stsz->payload);
        header.Skip(4);
        common_ = header.U32();
        count_ = header.U32();
        table_ = ByteReader(std::span<const uint8_t>(stsz->payload).subspan(12));
        present_ = true;
    } else if (const Box *stz2 = stbl.Child(FourCC("stz2"))) {
        ByteReader header(stz2->payload);
        header.Skip(7);
        fieldBits_ = header.U8();
        count_ = header.U32();
        if (fieldBits_ != 4 && fieldBits_ != 8 && fieldBits_ != 16)
            throw kDamaged;
        table_ = ByteReader(std::span<const uint8_t>(stz2->payload).subspan(12));
        present_ = true;
    }
}

uint32_t SampleSizes::Next()
{
    if (common_ != 0)
        return common_;
    switch (fieldBits_) {
    case 16:
        return table_.U16();
    case 8:
        return table_.U8();
    case 4:
        if (nibble_ < 0) {
            const uint8_t pair = table_.U8();
            nibble_ = pair & 0x0f;
            return pair >> 4;
        } else {
            const uint32_t size = uint32_t(nibble_);
            nibble_ = -1;
            return size;
        }
    default:
        return table_.U32();
    }
}

uint64_t SampleSizes::Take(uint64_t count)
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

ChunkOffsets::ChunkOffsets(const Box &box) : wide_(box.type == FourCC("co64"))
{
    ByteReader reader(box.payload);
    reader.Skip(4);
    count_ = reader.Count(wide_ ? 8 : 4);
    table_ = reader.Take(size_t(count_) * (wide_ ? 8 : 4));
}

uint64_t ChunkOffsets::operator[](uint64_t chunk) const
{
    if (chunk < 1 || chunk > count_)
        throw kDamaged;
    const size_t width = wide_ ? 8 : 4;
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value = value << 8 | table_[size_t(chunk - 1) * width + i];
    return value;
}

void WalkChunks(const Box &stsc, const ChunkOffsets &offsets, uint64_t sampleCount,
                const std::function<void(const ChunkRun &)> &visit)
{
    ByteReader reader(stsc.payload);
    reader.Skip(4);
    const uint32_t runs = reader.Count(12);
    const uint64_t chunkEnd = uint64_t(offsets.Count()) + 1;
    uint64_t sample = 0;
    uint32_t first = runs > 0 ? reader.U32() : 0;
    for (uint32_t run = 0; run < runs; ++run) {
        const uint32_t samplesPerChunk = reader.U32();
        const uint32_t descriptionIndex = reader.U32();
        const uint64_t end = run + 1 < runs ? reader.U32() : chunkEnd;
        if (first < 1 || end < first || end > chunkEnd)
            throw kDamaged;
        for (uint64_t chunk = first; chunk < end; ++chunk) {
            const uint64_t samples = std::min<uint64_t>(samplesPerChunk, sampleCount - sample);
            sample += samples;
            visit({chunk, offsets[chunk], samples, descriptionIndex});
        }
        first = uint32_t(end);
    }
}

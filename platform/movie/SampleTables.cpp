#include "platform/movie/SampleTables.h"

#include "platform/movie/FourCC.h"
#include "platform/movie/MovieError.h"

#include <algorithm>

void ThrowDamaged()
{
    throw MovieError("a track's sample tables are damaged");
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
            ThrowDamaged();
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


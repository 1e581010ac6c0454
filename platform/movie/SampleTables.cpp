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

uint64_t SampleSizes::TakeEach(uint64_t count)
{
    uint64_t bytes = 0;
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


namespace {

uint32_t FieldU32(std::span<const uint8_t> fields, size_t at)
{
    return ByteReader(fields.subspan(at, 4)).U32();
}

uint16_t FieldU16(std::span<const uint8_t> fields, size_t at)
{
    return ByteReader(fields.subspan(at, 2)).U16();
}

// Formats named by a two-character code ("ms" or "TS") and a wave format
// number, as writers of wave sound name it in these files: readers decode
// them as the wave format says. 0 for any other name.
uint16_t WaveFormatNumber(uint32_t format)
{
    const uint32_t prefix = format >> 16;
    return prefix == (uint32_t('m') << 8 | 's') || prefix == (uint32_t('T') << 8 | 'S') ? uint16_t(format) : 0;
}

// The bytes one sample of one channel of uncompressed sound takes, as
// readers decode its format: most names fix them; some take 8, 24 or 32
// bits from the description's sample size and are 16-bit otherwise; the
// linear PCM of version 2 descriptions says them with its flags (float,
// signed) and bits. 0 for any other format, or bits no reader decodes.
uint32_t UncompressedBytes(uint32_t format, uint32_t bits, bool version2, uint32_t lpcmFlags)
{
    // 16-bit, or 8, 24 or 32 as the sample size says.
    const auto sixteenOr = [&] { return bits == 8 || bits == 24 || bits == 32 ? bits / 8 : 2; };
    if (format == FourCC("lpcm") && version2) {
        constexpr uint32_t Float = 0x1;
        constexpr uint32_t Signed = 0x4;
        if (bits == 0 || bits > 64)
            return 0;
        if (lpcmFlags & Float)
            return bits == 32 || bits == 64 ? bits / 8 : 0;
        const uint32_t bytes = (bits + 7) / 8;
        return bytes <= 4 || (bytes == 8 && (lpcmFlags & Signed)) ? bytes : 0;
    }
    if (format == FourCC("twos") || format == FourCC("sowt") || format == FourCC("lpcm") || format == FourCC("ipcm"))
        return sixteenOr();
    if (format == FourCC("raw ") || format == FourCC("NONE"))
        return bits == 16 ? 2 : 1;
    // Descriptions without a format name: 8-bit or 16-bit.
    if (format == 0)
        return bits == 8 || bits == 16 ? bits / 8 : 0;
    if (format == FourCC("ulaw") || format == FourCC("alaw"))
        return 1;
    if (format == FourCC("in24"))
        return 3;
    if (format == FourCC("in32") || format == FourCC("fl32"))
        return 4;
    if (format == FourCC("fl64"))
        return 8;
    switch (WaveFormatNumber(format)) {
    case 0x0001: // PCM
        return sixteenOr();
    case 0x0003: // float
        return 4;
    case 0x0006: // A-law
    case 0x0007: // mu-law
    case 0x6c75:
        return 1;
    default:
        return 0;
    }
}

// The formats whose frames readers know by name: IMA 4:1, MACE 3:1 and
// 6:1, GSM.
bool IsCompressedSoundFormat(uint32_t format)
{
    return format == FourCC("ima4") || format == FourCC("MAC3") || format == FourCC("MAC6") || format == FourCC("agsm");
}

// Whether readers take a track whose handlers name no kind to be sound
// from this format alone: a description without a format name does not
// make it sound, whatever its sample size.
bool IsSoundFormat(uint32_t format)
{
    return format != 0 && (IsCompressedSoundFormat(format) || UncompressedBytes(format, 16, false, 0) != 0);
}

}

// The fields after a sound description's 16-byte entry header: version,
// revision, vendor, channels, sample size in bits, compression ID, packet
// size, sample rate (20 bytes); version 1 adds samples per packet, bytes per
// packet, bytes per frame and bytes per sample; version 2 puts in their
// place its own: channels (at 32), bits per channel (at 40), the flags of
// linear PCM (at 44), bytes per packet (at 48) and frames per packet (at
// 52). Uncompressed sound is as many bytes a sample as its format and
// channels give, whatever its compression ID says.
SoundChunkSizes::Frame SoundChunkSizes::FrameOf(uint32_t format, std::span<const uint8_t> fields)
{
    if (fields.size() < 20)
        return {};
    const uint16_t version = FieldU16(fields, 0);
    uint32_t channels = FieldU16(fields, 8);
    uint32_t bits = FieldU16(fields, 10);
    const int16_t compression = int16_t(FieldU16(fields, 12));
    uint32_t samples = 0;
    uint32_t bytes = 0;
    uint32_t lpcmFlags = 0;
    if (version == 1 && fields.size() >= 36) {
        samples = FieldU32(fields, 20);
        bytes = FieldU32(fields, 28);
    } else if (version == 2 && fields.size() >= 56) {
        channels = FieldU32(fields, 32);
        bits = FieldU32(fields, 40);
        lpcmFlags = FieldU32(fields, 44);
        bytes = FieldU32(fields, 48);
        samples = FieldU32(fields, 52);
    }
    // Formats older than version 1, whose frames readers know by name.
    const auto channelBytes = [&](uint64_t each) { return uint32_t(std::min<uint64_t>(each * channels, UINT32_MAX)); };
    if (format == FourCC("MAC3")) {
        samples = 6;
        bytes = channelBytes(2);
    } else if (format == FourCC("MAC6")) {
        samples = 6;
        bytes = channelBytes(1);
    } else if (format == FourCC("ima4")) {
        samples = 64;
        bytes = channelBytes(34);
    } else if (format == FourCC("agsm")) {
        samples = 160;
        bytes = 33;
    }
    if (samples > 1 && bytes > 0)
        return {samples, bytes};
    if (const uint32_t uncompressed = UncompressedBytes(format, bits, version == 2 && fields.size() >= 56, lpcmFlags))
        return {1, channelBytes(uncompressed)};
    if (compression == 0)
        return {1, uint32_t(std::min<uint64_t>(uint64_t(bits) * channels / 8, UINT32_MAX))};
    return {};
}

SoundChunkSizes::SoundChunkSizes(const Box &stbl)
{
    const Box *stsd = stbl.Child(FourCC("stsd"));
    if (!stsd)
        return;
    const std::span<const uint8_t> payload = stsd->payload;
    ByteReader reader(payload);
    if (reader.Remaining() < 8)
        return;
    reader.Skip(4);
    const uint32_t count = reader.U32();
    // Descriptions that do not fit their box count as one byte a sample,
    // as the size table says.
    for (uint32_t entry = 0; entry < count && reader.Remaining() >= 16; ++entry) {
        const size_t start = reader.Position();
        const uint32_t size = reader.U32();
        const uint32_t format = reader.U32();
        if (size < 16 || size - 8 > reader.Remaining()) {
            frames_.push_back({});
            break;
        }
        soundFormat_ = soundFormat_ || IsSoundFormat(format);
        Frame frame = FrameOf(format, payload.subspan(start + 16, size - 16));
        frame.bytes = std::max(frame.bytes, 1u);
        frames_.push_back(frame);
        reader.Skip(size - 8);
    }
    for (const Frame &frame : frames_)
        if (uint64_t(frame.bytes) * widest_.samples > uint64_t(widest_.bytes) * frame.samples)
            widest_ = frame;
}

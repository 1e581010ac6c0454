/*
 * Reads and writes the fields of movie header boxes: movie, track and media headers, handlers,
 * edit lists, sample tables, track references and the initial object descriptor. Readers walk a
 * ByteReader over a payload field by field, skipping what they do not keep; writers either patch a
 * few fields of an existing payload in place or build a new payload with a ByteWriter and wrap it
 * as a box. Where a field's width depends on the version, new boxes take version 1 only when a
 * value needs more than 32 bits. Fixed-point values pass through the 16.16 and 2.30 converters,
 * which saturate.
 */
#include "platform/movie/HeaderBoxes.h"

#include "platform/movie/FourCC.h"
#include "platform/movie/MovieError.h"

#include <cmath>
#include <limits>

namespace {

// Rounds, then clamps to the int32 range; NaN fails the first test and gives the minimum.
// ToFixed16(40000.0) asks for 2621440000 and gets 2147483647.
int32_t Saturate(double value)
{
    const double rounded = std::round(value);
    if (!(rounded >= std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (rounded > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return int32_t(rounded);
}

// The nine values are stored in the order a b u c d v x y w; u, v and w are 2.30 fixed point and
// the rest 16.16, so 0x00010000 and 0x40000000 both read as 1.0.
TrackMatrix ReadMatrix(ByteReader &reader)
{
    TrackMatrix m;
    m.a = FromFixed16(reader.S32());
    m.b = FromFixed16(reader.S32());
    m.u = FromFixed30(reader.S32());
    m.c = FromFixed16(reader.S32());
    m.d = FromFixed16(reader.S32());
    m.v = FromFixed30(reader.S32());
    m.x = FromFixed16(reader.S32());
    m.y = FromFixed16(reader.S32());
    m.w = FromFixed30(reader.S32());
    return m;
}

void WriteMatrix(ByteWriter &writer, const TrackMatrix &m)
{
    for (double value : {m.a, m.b})
        writer.S32(ToFixed16(value));
    writer.S32(ToFixed30(m.u));
    for (double value : {m.c, m.d})
        writer.S32(ToFixed16(value));
    writer.S32(ToFixed30(m.v));
    for (double value : {m.x, m.y})
        writer.S32(ToFixed16(value));
    writer.S32(ToFixed30(m.w));
}

// Where a version 0 or 1 track header keeps its layer.
size_t TrackHeaderLayerOffset(uint8_t version)
{
    // Version 1 widens both times and the duration to 64 bits: 4 + 8 + 8 + 4 + 4 + 8 + 8 reserved
    // = 44, against 32 for version 0.
    return version == 1 ? 44 : 32;
}

// A descriptor length of the MPEG-4 systems layer: up to four 7-bit groups.
uint32_t ReadDescriptorLength(ByteReader &reader)
{
    // Each byte gives 7 bits, its high bit set while more follow: 0x81 0x05 reads as 133. A fourth
    // byte still marked to continue is an error.
    uint32_t length = 0;
    for (int i = 0; i < 4; ++i) {
        const uint8_t byte = reader.U8();
        length = (length << 7) | (byte & 0x7f);
        if (!(byte & 0x80))
            return length;
    }
    throw MovieError("an object descriptor has a bad length");
}

// Always writes the four-byte form with continuation bits on the first three, so 133 becomes 0x80
// 0x80 0x81 0x05; only the low 28 bits of length fit.
void WriteDescriptorLength(ByteWriter &writer, uint32_t length)
{
    writer.U8(uint8_t(0x80 | ((length >> 21) & 0x7f)));
    writer.U8(uint8_t(0x80 | ((length >> 14) & 0x7f)));
    writer.U8(uint8_t(0x80 | ((length >> 7) & 0x7f)));
    writer.U8(uint8_t(length & 0x7f));
}

}

// Reading divides by 2^16 or 2^30; writing multiplies back and saturates, so 1.5 becomes
// 0x00018000 in 16.16.
double FromFixed16(int32_t value) { return value / 65536.0; }
int32_t ToFixed16(double value) { return Saturate(value * 65536.0); }
double FromFixed30(int32_t value) { return value / 1073741824.0; }
int32_t ToFixed30(double value) { return Saturate(value * 1073741824.0); }

namespace {

// The version, then the times of a movie or media header, whose widths the
// version sets. Returns the version.
template <class Timescale, class Duration>
uint8_t ReadTimescaleAndDuration(ByteReader &reader, Timescale &timescale, Duration &duration)
{
    const uint8_t version = reader.U8();
    reader.Skip(3);
    // Any version other than 1 is read with the 32-bit layout.
    const bool wide = version == 1;
    reader.Skip(wide ? 16 : 8); // creation and modification times
    timescale = reader.U32();
    duration = wide ? reader.U64() : reader.U32();
    return version;
}

} // namespace

MovieHeader ReadMovieHeader(const Box &mvhd)
{
    ByteReader reader(mvhd.payload);
    MovieHeader header;
    header.version = ReadTimescaleAndDuration(reader, header.timescale, header.duration);
    // Rate takes 4 bytes, volume 2 and reserved 10.
    reader.Skip(16); // rate, volume, reserved
    header.matrix = ReadMatrix(reader);
    reader.Skip(24); // preview, poster, selection and current times
    header.nextTrackId = reader.U32();
    return header;
}

void WriteNextTrackId(Box &mvhd, uint32_t nextTrackId)
{
    const uint8_t version = mvhd.payload.empty() ? 0 : mvhd.payload[0];
    // nextTrackId follows the matrix and six 32-bit times: 96 bytes into a version 0 payload, 108
    // into version 1 with its wider times and duration.
    PutU32(mvhd.payload.Mutable(), version == 1 ? 108 : 96, nextTrackId);
}

TrackHeader ReadTrackHeader(const Box &tkhd)
{
    ByteReader reader(tkhd.payload);
    TrackHeader header;
    const uint32_t versionAndFlags = reader.U32();
    header.version = uint8_t(versionAndFlags >> 24);
    header.flags = versionAndFlags & 0xffffff;
    if (header.version == 1) {
        reader.Skip(16);
        header.trackId = reader.U32();
        reader.Skip(4);
        header.duration = reader.U64();
    } else {
        reader.Skip(8);
        header.trackId = reader.U32();
        reader.Skip(4);
        header.duration = reader.U32();
    }
    reader.Skip(8);
    header.layer = reader.S16();
    reader.Skip(6); // alternate group, volume, reserved
    header.matrix = ReadMatrix(reader);
    header.width = FromFixed16(reader.S32());
    header.height = FromFixed16(reader.S32());
    return header;
}

void WriteTrackHeader(Box &tkhd, const TrackHeader &header)
{
    ReadTrackHeader(tkhd); // the box must hold every field before we touch it
    const uint8_t version = tkhd.payload[0];
    Bytes &payload = tkhd.payload.Mutable();
    // Only the flags change in the first word; the version stays, and the track id, times and
    // duration stay as the box holds them.
    PutU32(payload, 0, (uint32_t(version) << 24) | (header.flags & 0xffffff));
    const size_t layerOffset = TrackHeaderLayerOffset(version);
    PutU16(payload, layerOffset, uint16_t(header.layer));
    Bytes tail;
    ByteWriter writer(tail);
    WriteMatrix(writer, header.matrix);
    writer.S32(ToFixed16(header.width));
    writer.S32(ToFixed16(header.height));
    // The matrix starts 8 bytes past the layer, after layer, alternate group, volume and reserved
    // of 2 bytes each; the 44 bytes of matrix, width and height are copied there.
    std::copy(tail.begin(), tail.end(), payload.begin() + ptrdiff_t(layerOffset + 8));
}

Box NewTrackHeader(const TrackHeader &header)
{
    Bytes payload;
    ByteWriter writer(payload);
    // A duration beyond 32 bits needs the version 1 form, with 64-bit times.
    const bool wide = header.duration > UINT32_MAX;
    writer.U32((wide ? 0x01000000u : 0u) | (header.flags & 0xffffff));
    writer.Zeros(wide ? 16 : 8); // creation and modification times
    writer.U32(header.trackId);
    writer.Zeros(4);
    if (wide)
        writer.U64(header.duration);
    else
        writer.U32(uint32_t(header.duration));
    writer.Zeros(8);
    writer.S16(header.layer);
    writer.Zeros(6); // alternate group, volume, reserved
    WriteMatrix(writer, header.matrix);
    writer.S32(ToFixed16(header.width));
    writer.S32(ToFixed16(header.height));
    return Box::Leaf(FourCC("tkhd"), std::move(payload));
}

MediaHeader ReadMediaHeader(const Box &mdhd)
{
    ByteReader reader(mdhd.payload);
    MediaHeader header;
    header.version = ReadTimescaleAndDuration(reader, header.timescale, header.duration);
    return header;
}

// Picks the version as NewTrackHeader does; both times are written as zero.
Box NewMediaHeader(uint32_t timescale, uint64_t duration, uint16_t language)
{
    Bytes payload;
    ByteWriter writer(payload);
    if (duration > UINT32_MAX) {
        writer.U32(0x01000000);
        writer.Zeros(16);
        writer.U32(timescale);
        writer.U64(duration);
    } else {
        writer.U32(0);
        writer.Zeros(8);
        writer.U32(timescale);
        writer.U32(uint32_t(duration));
    }
    writer.U16(language);
    writer.U16(0); // quality
    return Box::Leaf(FourCC("mdhd"), std::move(payload));
}

uint32_t ReadHandlerType(const Box &hdlr)
{
    ByteReader reader(hdlr.payload);
    // Skips version, flags and component type, so the result is the subtype, which names the kind
    // of media the track holds.
    reader.Skip(8); // version, flags, component type
    return reader.U32();
}

Box NewHandler(uint32_t componentType, uint32_t subtype, const char *name)
{
    Bytes payload;
    ByteWriter writer(payload);
    writer.U32(0);
    writer.U32(componentType);
    writer.U32(subtype);
    writer.Zeros(12); // manufacturer, flags, flags mask
    const std::string text(name);
    // The name is stored with a one-byte length before it.
    writer.U8(uint8_t(text.size()));
    writer.Append(std::span(reinterpret_cast<const uint8_t *>(text.data()), text.size()));
    return Box::Leaf(FourCC("hdlr"), std::move(payload));
}

Box NewIsoHandler(uint32_t handlerType, const char *name)
{
    Bytes payload;
    ByteWriter writer(payload);
    writer.U32(0);
    writer.U32(0); // pre-defined
    writer.U32(handlerType);
    writer.Zeros(12);
    const std::string text(name);
    // The ISO form ends the name with a zero byte; text.size() + 1 takes in the terminator
    // std::string keeps after its characters.
    writer.Append(std::span(reinterpret_cast<const uint8_t *>(text.data()), text.size() + 1));
    return Box::Leaf(FourCC("hdlr"), std::move(payload));
}

std::vector<EditListEntry> ReadEditList(const Box &elst)
{
    ByteReader reader(elst.payload);
    const uint8_t version = reader.U8();
    reader.Skip(3);
    // An entry takes 20 bytes in version 1 (two 64-bit values and the rate) and 12 in version 0.
    const uint32_t count = reader.Count(version == 1 ? 20 : 12);
    std::vector<EditListEntry> entries(count);
    for (EditListEntry &entry : entries) {
        if (version == 1) {
            entry.segmentDuration = reader.U64();
            entry.mediaTime = int64_t(reader.U64());
        } else {
            entry.segmentDuration = reader.U32();
            entry.mediaTime = reader.S32();
        }
        entry.rate = FromFixed16(reader.S32());
    }
    return entries;
}

Box NewEditList(const std::vector<EditListEntry> &entries)
{
    bool wide = false;
    // One entry needing 64 bits makes the whole list version 1, since the box has a single version
    // for all entries.
    for (const EditListEntry &entry : entries)
        wide = wide || entry.segmentDuration > UINT32_MAX || entry.mediaTime > INT32_MAX || entry.mediaTime < INT32_MIN;
    Bytes payload;
    ByteWriter writer(payload);
    writer.U32(wide ? 0x01000000 : 0);
    writer.U32(uint32_t(entries.size()));
    for (const EditListEntry &entry : entries) {
        if (wide) {
            writer.U64(entry.segmentDuration);
            writer.U64(uint64_t(entry.mediaTime));
        } else {
            writer.U32(uint32_t(entry.segmentDuration));
            // A negative media time such as -1 keeps its bit pattern, 0xffffffff.
            writer.U32(uint32_t(int32_t(entry.mediaTime)));
        }
        writer.U32(uint32_t(ToFixed16(entry.rate)));
    }
    // The list is returned wrapped in its edts container.
    return Box::Container(FourCC("edts"), {Box::Leaf(FourCC("elst"), std::move(payload))});
}

Box NewChunkOffsets(const std::vector<uint64_t> &offsets)
{
    bool wide = false;
    // Any offset beyond 32 bits turns the whole table into co64 with 64-bit entries; otherwise it
    // is stco with 32-bit ones.
    for (uint64_t offset : offsets)
        wide = wide || offset > UINT32_MAX;
    Bytes payload;
    ByteWriter writer(payload);
    writer.U32(0);
    writer.U32(uint32_t(offsets.size()));
    for (uint64_t offset : offsets) {
        if (wide)
            writer.U64(offset);
        else
            writer.U32(uint32_t(offset));
    }
    return Box::Leaf(wide ? FourCC("co64") : FourCC("stco"), std::move(payload));
}

Box NewSampleToChunk(const std::vector<SampleToChunk> &entries)
{
    Bytes payload;
    ByteWriter writer(payload);
    writer.U32(0);
    writer.U32(uint32_t(entries.size()));
    for (const SampleToChunk &entry : entries) {
        writer.U32(entry.firstChunk);
        writer.U32(entry.samplesPerChunk);
        writer.U32(entry.descriptionIndex);
    }
    return Box::Leaf(FourCC("stsc"), std::move(payload));
}

Box NewSampleSizes(const std::vector<uint32_t> &sizes)
{
    Bytes payload;
    ByteWriter writer(payload);
    writer.U32(0);
    // A default size of zero means each sample's size follows in the table.
    writer.U32(0);
    writer.U32(uint32_t(sizes.size()));
    for (uint32_t size : sizes)
        writer.U32(size);
    return Box::Leaf(FourCC("stsz"), std::move(payload));
}

std::vector<uint32_t> ReadTrackIds(const Box &reference)
{
    ByteReader reader(reference.payload);
    std::vector<uint32_t> ids;
    // Trailing bytes short of a whole id are ignored.
    while (reader.Remaining() >= 4)
        ids.push_back(reader.U32());
    return ids;
}

Box NewTrackIds(uint32_t type, const std::vector<uint32_t> &ids)
{
    Bytes payload;
    ByteWriter writer(payload);
    for (uint32_t id : ids)
        writer.U32(id);
    return Box::Leaf(type, std::move(payload));
}

// Drops the ES_ID_Inc entry naming trackId and rebuilds the outer length; any other tag, a URL
// descriptor or no matching entry gives back the box unchanged.
Box WithoutTrackInObjectDescriptor(const Box &iods, uint32_t trackId)
{
    constexpr uint8_t kEsIdIncTag = 0x0e;
    try {
        ByteReader reader(iods.payload);
        const uint32_t versionAndFlags = reader.U32();
        const uint8_t tag = reader.U8();
        // Only descriptors tagged 0x02 or 0x10 are rewritten.
        if (tag != 0x02 && tag != 0x10)
            return iods;
        const uint32_t length = ReadDescriptorLength(reader);
        ByteReader body(reader.Take(length));
        // Bytes after the descriptor are carried over as they are.
        const auto trailing = reader.Take(reader.Remaining());
        const uint16_t idAndFlags = body.U16();
        if (idAndFlags & 0x20) // URL flag: the descriptor lists no tracks
            return iods;
        Bytes newBody;
        ByteWriter bodyWriter(newBody);
        bodyWriter.U16(idAndFlags);
        if (tag == 0x10)
            bodyWriter.Append(body.Take(5)); // profile and level indications
        bool removed = false;
        while (body.Remaining() > 0) {
            const uint8_t childTag = body.U8();
            const uint32_t childLength = ReadDescriptorLength(body);
            const auto child = body.Take(childLength);
            // Only a 4-byte ES_ID_Inc child is compared; every other child is copied with its
            // length rewritten in the four-byte form.
            if (childTag == kEsIdIncTag && childLength == 4) {
                ByteReader idReader(child);
                if (idReader.U32() == trackId) {
                    removed = true;
                    continue;
                }
            }
            bodyWriter.U8(childTag);
            WriteDescriptorLength(bodyWriter, childLength);
            bodyWriter.Append(child);
        }
        // With nothing removed the original box is returned, keeping its exact bytes.
        if (!removed)
            return iods;
        Bytes payload;
        ByteWriter writer(payload);
        writer.U32(versionAndFlags);
        writer.U8(tag);
        // The outer length is that of the new body, and all lengths now take four bytes, so a
        // descriptor whose lengths used fewer may come out longer even after a removal.
        WriteDescriptorLength(writer, uint32_t(newBody.size()));
        writer.Append(newBody);
        writer.Append(trailing);
        return Box::Leaf(iods.type, std::move(payload));
    } catch (const MovieError &) {
        return iods; // a descriptor this reader does not know keeps its bytes
    }
}

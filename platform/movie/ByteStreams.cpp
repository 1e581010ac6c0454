/*
 * Reads and writes the big-endian numbers of movie boxes, building wider numbers from narrower
 * ones, high half first. Every read goes through Take, which throws MovieError through ThrowEnded
 * when a field runs past the range, and PutU16, PutU32 and PutU64 check for room before they
 * overwrite.
 */
#include "platform/movie/ByteStreams.h"

#include "platform/movie/MovieError.h"

void ByteReader::ThrowEnded()
{
    throw MovieError("a box ends before its fields do");
}

uint32_t ByteReader::Count(size_t entrySize)
{
    const uint32_t count = U32();
    // Dividing what remains, rather than multiplying the count by entrySize, cannot overflow: with
    // 20 bytes left and 8-byte entries, at most 2 entries pass.
    if (count > Remaining() / entrySize)
        throw MovieError("a table claims more entries than its box holds");
    return count;
}

uint8_t ByteReader::U8()
{
    return Take(1)[0];
}

uint16_t ByteReader::U16()
{
    const auto b = Take(2);
    return uint16_t((b[0] << 8) | b[1]);
}

uint32_t ByteReader::U32()
{
    const auto b = Take(4);
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
}

uint64_t ByteReader::U64()
{
    // The high word is read in its own statement, since the two operands of | are not sequenced.
    const uint64_t high = U32();
    return (high << 32) | U32();
}

void ByteWriter::U16(uint16_t value)
{
    out_.push_back(uint8_t(value >> 8));
    out_.push_back(uint8_t(value));
}

void ByteWriter::U32(uint32_t value)
{
    U16(uint16_t(value >> 16));
    U16(uint16_t(value));
}

void ByteWriter::U64(uint64_t value)
{
    U32(uint32_t(value >> 32));
    U32(uint32_t(value));
}

static void CheckRoom(const Bytes &bytes, size_t offset, size_t count)
{
    // The offset is tested first, so the subtraction never wraps below zero.
    if (offset > bytes.size() || bytes.size() - offset < count)
        throw MovieError("a box is too short for its fields");
}

void PutU16(Bytes &bytes, size_t offset, uint16_t value)
{
    CheckRoom(bytes, offset, 2);
    bytes[offset] = uint8_t(value >> 8);
    bytes[offset + 1] = uint8_t(value);
}

void PutU32(Bytes &bytes, size_t offset, uint32_t value)
{
    PutU16(bytes, offset, uint16_t(value >> 16));
    PutU16(bytes, offset + 2, uint16_t(value));
}

void PutU64(Bytes &bytes, size_t offset, uint64_t value)
{
    PutU32(bytes, offset, uint32_t(value >> 32));
    PutU32(bytes, offset + 4, uint32_t(value));
}

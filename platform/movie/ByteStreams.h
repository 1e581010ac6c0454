#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Reads big-endian numbers from a bounded range; reading past its end throws
// MovieError, so no box can make a reader leave its own bytes.
class ByteReader
{
public:
    explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    uint64_t U64();
    int16_t S16() { return int16_t(U16()); }
    int32_t S32() { return int32_t(U32()); }
    std::span<const uint8_t> Take(size_t count)
    {
        if (count > Remaining())
            ThrowEnded();
        const auto part = data_.subspan(position_, count);
        position_ += count;
        return part;
    }
    // A 32-bit count of entries of `entrySize` bytes each, refused unless
    // they fit in what is left.
    uint32_t Count(size_t entrySize);
    void Skip(size_t count) { Take(count); }

    size_t Position() const { return position_; }
    size_t Remaining() const { return data_.size() - position_; }

private:
    [[noreturn]] static void ThrowEnded();

    std::span<const uint8_t> data_;
    size_t position_ = 0;
};

// Appends big-endian numbers to a byte vector.
class ByteWriter
{
public:
    explicit ByteWriter(Bytes &out) : out_(out) {}

    void U8(uint8_t value) { out_.push_back(value); }
    void U16(uint16_t value);
    void U32(uint32_t value);
    void U64(uint64_t value);
    void S16(int16_t value) { U16(uint16_t(value)); }
    void S32(int32_t value) { U32(uint32_t(value)); }
    void Append(std::span<const uint8_t> bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
    void Zeros(size_t count) { out_.insert(out_.end(), count, 0); }

private:
    Bytes &out_;
};

// Overwrites big-endian numbers inside an existing byte vector.
void PutU16(Bytes &bytes, size_t offset, uint16_t value);
void PutU32(Bytes &bytes, size_t offset, uint32_t value);
void PutU64(Bytes &bytes, size_t offset, uint64_t value);

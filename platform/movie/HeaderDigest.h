#pragma once

#include <cstdint>
#include <cstring>
#include <span>

// A 64-bit digest of a byte stream fed in pieces of any size, fast enough to
// run over a large movie header on every save. It tells apart headers that
// another program changed, not headers made to collide.
class HeaderDigest
{
public:
    void Add(std::span<const uint8_t> bytes)
    {
        size_t at = 0;
        while (at < bytes.size() && fill_ != 0)
            AddByte(bytes[at++]);
        for (; bytes.size() - at >= 8; at += 8) {
            uint64_t word = 0;
            std::memcpy(&word, bytes.data() + at, 8);
            Mix(word);
        }
        while (at < bytes.size())
            AddByte(bytes[at++]);
        length_ += bytes.size();
    }

    uint64_t Value() const
    {
        HeaderDigest last = *this;
        last.Mix(last.partial_ ^ (last.length_ << 3));
        return last.state_;
    }

private:
    void AddByte(uint8_t byte)
    {
        partial_ |= uint64_t(byte) << (8 * fill_);
        if (++fill_ == 8) {
            Mix(partial_);
            partial_ = 0;
            fill_ = 0;
        }
    }
    void Mix(uint64_t word)
    {
        state_ ^= word * 0x9e3779b97f4a7c15ull;
        state_ = (state_ << 31 | state_ >> 33) * 0xbf58476d1ce4e5b9ull;
    }

    uint64_t state_ = 0x243f6a8885a308d3ull;
    uint64_t partial_ = 0;
    uint64_t length_ = 0;
    int fill_ = 0;
};

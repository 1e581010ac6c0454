#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>

// A 64-bit digest of a byte stream fed in pieces of any size, fast enough to
// run over a large movie header on every save. It tells apart headers that
// another program changed, not headers made to collide. Words go to four
// lanes in turn, whose mixing the processor overlaps.
class HeaderDigest
{
public:
    void Add(std::span<const uint8_t> bytes)
    {
        size_t at = 0;
        while (at < bytes.size() && fill_ != 0)
            AddByte(bytes[at++]);
        while (bytes.size() - at >= 8 && (words_ & 3) != 0) {
            Word(Load(bytes.data() + at));
            at += 8;
        }
        for (; bytes.size() - at >= 32; at += 32) {
            Mix(state_[0], Load(bytes.data() + at));
            Mix(state_[1], Load(bytes.data() + at + 8));
            Mix(state_[2], Load(bytes.data() + at + 16));
            Mix(state_[3], Load(bytes.data() + at + 24));
            words_ += 4;
        }
        for (; bytes.size() - at >= 8; at += 8)
            Word(Load(bytes.data() + at));
        while (at < bytes.size())
            AddByte(bytes[at++]);
        length_ += bytes.size();
    }

    uint64_t Value() const
    {
        uint64_t value = 0x243f6a8885a308d3ull;
        for (uint64_t lane : state_)
            Mix(value, lane);
        Mix(value, partial_ ^ (length_ << 3));
        return value;
    }

private:
    static uint64_t Load(const uint8_t *bytes)
    {
        uint64_t word = 0;
        std::memcpy(&word, bytes, 8);
        return word;
    }
    static void Mix(uint64_t &state, uint64_t word)
    {
        state ^= word * 0x9e3779b97f4a7c15ull;
        state = (state << 31 | state >> 33) * 0xbf58476d1ce4e5b9ull;
    }
    void Word(uint64_t word) { Mix(state_[words_++ & 3], word); }
    void AddByte(uint8_t byte)
    {
        partial_ |= uint64_t(byte) << (8 * fill_);
        if (++fill_ == 8) {
            Word(partial_);
            partial_ = 0;
            fill_ = 0;
        }
    }

    std::array<uint64_t, 4> state_{0x243f6a8885a308d3ull, 0x13198a2e03707344ull, 0xa4093822299f31d0ull,
                                   0x082efa98ec4e6c89ull};
    uint64_t words_ = 0;
    uint64_t partial_ = 0;
    uint64_t length_ = 0;
    int fill_ = 0;
};

// The digest of bytes in memory.
inline uint64_t DigestOf(std::span<const uint8_t> bytes)
{
    HeaderDigest digest;
    digest.Add(bytes);
    return digest.Value();
}

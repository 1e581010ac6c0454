#pragma once

#include <cstdint>
#include <span>

class MovieDocument;
struct Box;

// What one save appends after a file's last box when it cannot write into
// free space: a media box of text samples, then its header box. A save that
// was cut short leaves the beginning of these, which the next save cuts;
// bytes of another program there are kept.

// The most one save of a header appends: each box, its box header included.
struct AppendLimits
{
    uint64_t samplesBox = 0;
    uint64_t headerBox = 0;
    // The most samples its media box holds: every sample of the text tracks
    // it restyles, then one of the track it adds, which comes last.
    uint64_t samples = 1;
};

// The most a save of `document`'s header, as read from its file, appends.
AppendLimits MostASaveAppends(const MovieDocument &document);

// Writes reach the disk in blocks of at least this many bytes, at offsets
// that are a multiple of it: where a save was cut short, the blocks that had
// not reached the disk read as zeros up to the end of the file.
constexpr uint64_t kWriteBlock = 4096;

// Whether `tail`, every byte after the last whole box of a file from
// `offset` on, is what a save of the header `moov` appends, cut short: every
// byte parses as its media box of text samples or as its header box, each
// within `limits`, up to blocks of zeros that had not reached the disk.
bool IsCutShortSave(std::span<const uint8_t> tail, uint64_t offset, const Box &moov, const AppendLimits &limits);

// Whether `box`, a whole header box that follows the live header `moov`, is
// one that a save of ours wrote and was cut short before making live: its
// boxes are those a save of `moov` writes, within `limits`.
bool IsHeaderOfACutShortSave(std::span<const uint8_t> box, const Box &moov, const AppendLimits &limits);

#pragma once

#include "platform/movie/Box.h"
#include "platform/movie/MovieSource.h"
#include "platform/movie/TopLevelLayout.h"

#include <cstdint>
#include <span>
#include <vector>

// What follows a movie file's live header and its last whole box, judged:
// what a save of ours left when it was cut short, which the next save
// cuts or retires, and what another program wrote, which stays as it is.
//
// What one save appends after a file's last box when it cannot write into
// free space: a media box of text samples, then its header box. A save that
// was cut short leaves the beginning of these, or both whole with the old
// header still live.

// A text track's samples are read whole; these bound what a damaged table
// could make us read, and what a save rewrites.
constexpr size_t kMaximumTextSamples = 100'000;
constexpr uint64_t kMaximumTextBytes = 64ull << 20;

// The most one save of a header appends: each box, its box header included.
struct AppendLimits
{
    uint64_t samplesBox = 0;
    uint64_t headerBox = 0;
    // The most samples its media box holds: every sample of the text tracks
    // it restyles, then one of the track it adds, which comes last.
    uint64_t samples = 1;
};

// The most a save of the live header `moov`, `headerSize` bytes in the
// file, appends.
AppendLimits MostASaveAppends(const Box &moov, uint64_t headerSize);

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

// The judgement of what follows a file's live header and its last whole box.
struct TailJudgement
{
    // The size the file has once a save has cut what follows its last
    // whole box: a tail left by a save that was cut short, or a few zeros.
    uint64_t keptSize = 0;
    // The file ends in bytes after its last box that are neither zeros nor
    // left by a save of ours: they are kept, and a save may write nothing
    // after them.
    bool foreignBytes = false;
    // The digest of the bytes a save cuts off, as they were read.
    uint64_t cutDigest = 0;
    // Whole headers after the live one that a save of ours wrote and was cut
    // short before making live: the next save retires them.
    std::vector<uint64_t> unfinishedHeaders;
    // The first whole header after the live one that is another program's:
    // it stays as it is, and a new header must come before it. UINT64_MAX
    // for none.
    uint64_t foreignHeader = UINT64_MAX;
};

// Judges the file `source` laid out as `layout`, whose whole headers lie at
// `headers`, the live one `moov` first. Damaged text tables, or a tail that
// cannot be read, leave every byte as it is.
TailJudgement JudgeTail(MovieSource &source, const TopLevelLayout &layout, const std::vector<uint64_t> &headers,
                        const Box &moov);
// The same for a file a save of ours has just left, `fileSize` bytes long:
// what follows its last box, and any header after the live one, are what
// the save kept, another program's.
TailJudgement JudgeTailAfterSave(const TopLevelLayout &layout, uint64_t fileSize, const std::vector<uint64_t> &headers);

#pragma once

#include "platform/movie/Box.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// One write of a save: the bytes it puts at an offset, and the bytes that
// were there before (those inside the file), to undo it.
struct PlannedWrite
{
    uint64_t offset = 0;
    Bytes bytes;
    Bytes original;
    // What it writes after `bytes`, from where it lies in memory: the parts
    // of a new header, which point into `keeper` and into the document the
    // plan was made for, which must not change until the plan is saved.
    std::vector<std::span<const uint8_t>> pieces;
    std::shared_ptr<const void> keeper;

    uint64_t Size() const { return bytes.size() + PiecesSize(pieces); }
};

// The steps that save a movie's edits into its own file, in the order they
// must reach the disk. First the file is cut to `keptSize` (a tail that an
// interrupted save left, or a few zero bytes); then each phase is written
// and flushed. Until the commit phase has reached the disk every reader
// still finds the old movie; from then on, the new one.
struct SavePlan
{
    uint64_t originalSize = 0; // the size of the file the plan was made for
    uint64_t keptSize = 0;
    Bytes cutBytes; // what the cut removes, to put it back on undo
    std::vector<std::vector<PlannedWrite>> phases;
    size_t commitPhase = 0;

    // What the header becomes once the plan is on disk: the new sample
    // tables by track number.
    std::map<int, Box> newSampleTables;
    // Where the new live header lies once the plan is on disk.
    uint64_t headerOffset = 0;
    uint64_t headerSize = 0;
    // Its bytes as pieces of memory that `headerKeeper` and the document the
    // plan was made for keep, until the document changes.
    std::vector<std::span<const uint8_t>> headerPieces;
    std::shared_ptr<const void> headerKeeper;
};

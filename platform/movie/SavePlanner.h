#pragma once

#include "platform/movie/ByteStreams.h"
#include "platform/movie/MovieDocument.h"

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
};

// Plans saving every edit of `document` into `source`, the file it was read
// from. Throws MovieError when the file cannot be changed in place or has
// another size than the file the document was read from.
SavePlan PlanSave(const MovieDocument &document, MovieSource &source);

// Throws MovieError unless `file` still holds what `plan` was made from: the
// header and the top-level boxes read into `document`, and every byte the
// plan overwrites or cuts, as it was when the document read the file (or
// its last save wrote it). Made while the save holds the file, just before
// its first write, so that no other program's change is written over.
void CheckFileUnchanged(const MovieDocument &document, const SavePlan &plan, MovieSource &file);

// Whether `file` holds what a save by `plan` wrote, and is as long: checked
// after the save's last write, where no lock kept other programs out.
bool FileHoldsSave(const SavePlan &plan, MovieSource &file);

// Makes the document the header that `plan` saved into `saved`, without
// reading the header again.
void ApplySavedPlan(MovieDocument &document, SavePlan &plan, MovieSource &saved);

#pragma once

#include "platform/movie/ByteStreams.h"
#include "platform/movie/MovieDocument.h"

#include <cstdint>
#include <vector>

// One write of a save: the bytes it puts at an offset, and the bytes that
// were there before (only those inside the original file), to undo it.
struct PlannedWrite
{
    uint64_t offset = 0;
    Bytes bytes;
    Bytes original;
};

// The writes that save a movie's edits into its own file, in the order they
// must reach the disk: the file is flushed after each phase. Until the
// commit phase has reached the disk every reader still finds the old movie;
// from then on, the new one.
struct SavePlan
{
    uint64_t originalSize = 0; // the size of the file the plan was made for
    std::vector<std::vector<PlannedWrite>> phases;
    size_t commitPhase = 0;
};

// Plans saving every edit of `document` into the file it was read from.
// Throws MovieError when the file cannot be changed in place.
SavePlan PlanSave(const MovieDocument &document);

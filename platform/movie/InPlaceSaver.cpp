/*
 * Carries out a save plan on the movie's own file. It first cuts the file to the kept size, then
 * writes each phase's planned writes and flushes after every phase. When any step throws
 * MovieError, Undo puts back the original bytes of every phase reached, newest first, and restores
 * the cut tail. Failure then builds a SaveFailure whose state depends on how far the phases got
 * compared with the plan's commit phase.
 */
#include "platform/movie/InPlaceSaver.h"

namespace {

// A write with pieces goes out as one gathered write at its offset: its own bytes first, then each
// piece in order.
void Put(MovieFileWriter &writer, const PlannedWrite &write)
{
    if (write.pieces.empty()) {
        writer.WriteAt(write.offset, write.bytes);
        return;
    }
    std::vector<std::span<const uint8_t>> pieces{write.bytes};
    pieces.insert(pieces.end(), write.pieces.begin(), write.pieces.end());
    writer.WritePiecesAt(write.offset, pieces);
}

// Puts back what the phases up to `failedPhase` overwrote, latest first, and
// cuts what they appended. False when that fails too.
bool Undo(const SavePlan &plan, size_t failedPhase, MovieFileWriter &writer)
{
    try {
        // Undoing starts at the failed phase itself, since some of its writes may already have
        // landed; min keeps the start in range, so a plan with no phases whose truncation failed
        // undoes no writes.
        for (size_t phase = std::min(failedPhase + 1, plan.phases.size()); phase-- > 0;) {
            const auto &writes = plan.phases[phase];
            for (auto write = writes.rbegin(); write != writes.rend(); ++write)
                if (!write->original.empty())
                    writer.WriteAt(write->offset, write->original);
        }
        // Appended bytes are cut, and the bytes removed by the first truncation are written back
        // at keptSize, only after the overwrites are put back.
        writer.Truncate(plan.keptSize);
        if (!plan.cutBytes.empty())
            writer.WriteAt(plan.keptSize, plan.cutBytes);
        writer.Flush();
        return true;
    } catch (const MovieError &) {
        return false;
    }
}

SaveFailure Failure(const std::string &reason, SavedFileState state, bool restored)
{
    if (restored)
        return SaveFailure(reason, state);
    switch (state) {
    case SavedFileState::Unchanged:
        return SaveFailure(reason + "; the movie in it is unchanged, though the file could not be restored byte for byte",
                           state);
    case SavedFileState::Changed:
        return SaveFailure(reason + "; the file could not be restored and already holds the changed movie", state);
    case SavedFileState::Unknown:
        break;
    }
    return SaveFailure(reason + "; the file could not be restored and may hold the movie as it was or the changed one",
                       state);
}

}

void SaveInPlace(const SavePlan &plan, MovieFileWriter &writer)
{
    size_t phase = 0;
    try {
        if (plan.keptSize < plan.originalSize) {
            writer.Truncate(plan.keptSize);
            writer.Flush();
        }
        for (; phase < plan.phases.size(); ++phase) {
            for (const PlannedWrite &write : plan.phases[phase])
                Put(writer, write);
            writer.Flush();
        }
    } catch (const MovieError &error) {
        if (Undo(plan, phase, writer))
            throw Failure(error.what(), SavedFileState::Unchanged, true);
        // A failure before the commit phase leaves the old movie, one during it leaves either, and
        // one after it leaves the new movie.
        const SavedFileState state = phase < plan.commitPhase    ? SavedFileState::Unchanged
                                     : phase == plan.commitPhase ? SavedFileState::Unknown
                                                                 : SavedFileState::Changed;
        throw Failure(error.what(), state, false);
    }
}

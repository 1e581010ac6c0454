#pragma once

#include "platform/movie/MovieError.h"
#include "platform/movie/MovieFileWriter.h"
#include "platform/movie/SavePlanner.h"

// What a failed save left in the file.
enum class SavedFileState {
    Unchanged, // the movie as it was
    Changed,   // the new movie
    Unknown,   // either, depending on what reached the disk
};

// A save that failed; its message says what the file holds now when that is
// not the movie as it was byte for byte.
class SaveFailure : public MovieError
{
public:
    SaveFailure(const std::string &message, SavedFileState state) : MovieError(message), state_(state) {}
    SavedFileState State() const { return state_; }

private:
    SavedFileState state_;
};

// Saves a movie's changes into its own file in the order of its plan, which
// keeps it playable at every moment.
//
// On failure it undoes what it wrote, so that the file is byte for byte as
// it was, and throws SaveFailure. When even the undoing fails, the message
// says whether the file holds the old movie, the new one, or either.
void SaveInPlace(const SavePlan &plan, MovieFileWriter &writer);

#pragma once

#include "platform/movie/MovieDocument.h"
#include "platform/movie/MovieFileWriter.h"

// Saves a movie's changes into its own file in the order that keeps it
// playable at every moment: the new mdat and moov are appended and flushed,
// and only then does the old moov become 'free'. Until that last four-byte
// write every reader still finds the old movie first.
//
// On failure it undoes what it wrote, so that the file is byte for byte as
// it was, and rethrows.
void SaveInPlace(const SavePlan &plan, MovieFileWriter &writer);

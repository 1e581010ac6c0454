#pragma once

#include "platform/movie/MovieDocument.h"

// Reads the header of a QuickTime or MPEG-4 family file without touching its
// media. Throws MovieError for anything that is not a readable movie header.
MovieDocument ReadMovieDocument(MovieSource &source);

// The digest of `size` bytes of `source` from `offset`, read in pieces.
uint64_t DigestOfBytes(MovieSource &source, uint64_t offset, uint64_t size);
// Whether `source` holds the pieces one after another from `offset`.
bool SourceHolds(MovieSource &source, uint64_t offset, std::span<const std::span<const uint8_t>> pieces);

#pragma once

#include "platform/movie/Box.h"
#include "platform/movie/MovieSource.h"
#include "platform/movie/TopLevelLayout.h"

#include <cstdint>
#include <map>

// A fragmented movie keeps most of its samples in movie fragments (moof)
// after its header, so its header alone does not say how long it lasts.

// Whether the header announces fragments (it has a movie extends box).
bool IsFragmentedHeader(const Box &moov);

// The fragment duration of the movie extends header, in the movie's time
// scale: the length of the whole movie; 0 when the header does not say.
uint64_t DeclaredFragmentDuration(const Box &moov);

// The sum of the sample durations of every fragment, by track ID, in each
// track's media time scale. Reads the fragments' boxes, never their media; a
// damaged fragment counts for nothing.
std::map<uint32_t, uint64_t> FragmentSampleDurations(MovieSource &source, const TopLevelLayout &layout,
                                                     const Box &moov);

#pragma once

#include "platform/movie/Box.h"
#include "platform/movie/HeaderBoxes.h"
#include "platform/movie/TextTrackProperties.h"

#include <cstdint>
#include <span>
#include <string>

// The one mapping between a text track's properties and the boxes that store
// them: the track header (enabled, layer, matrix, size), the media header's
// gmin (graphics mode, opcolor), the sample description (flags, justification,
// colours, text box, font) and the text sample (text, shadow, highlight).

// Whether the track's first sample description is QuickTime text.
bool IsQuickTimeTextTrak(const Box &trak);

// The properties stored in a text track's boxes and in its first sample, when
// it has one. Throws MovieError when a box that must be there is missing.
TextTrackProperties ReadTextTrackProperties(const Box &trak, std::span<const uint8_t> firstSample);

// A new QuickTime text track with the given ID, lasting `movieDuration` in
// the movie's time scale; its one sample has yet to be placed.
Box NewTextTrak(const TextTrackProperties &properties, uint32_t trackId, const MovieHeader &movie);

// Writes the track-level and description-level properties into an existing
// text track. The first description is rewritten; any further ones are
// dropped, and the caller makes every sample use the first.
void WriteTextTrackProperties(Box &trak, const TextTrackProperties &properties);

// A sample's bytes with the properties' shadow and highlight. Its text becomes
// the properties' text when `replaceText` is set and that text is not null.
// Throws MovieError when the text is longer than a sample can hold.
Bytes RestyledTextSample(std::span<const uint8_t> sample, const TextTrackProperties &properties, bool replaceText);
// The one sample of a new text track, holding `utf8Text`.
Bytes NewTextSample(const std::string &utf8Text, const TextTrackProperties &properties);

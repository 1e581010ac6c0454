#pragma once

#include "platform/movie/Box.h"
#include "platform/movie/HeaderBoxes.h"
#include "platform/movie/TextMedia.h"
#include "platform/movie/TextTrackProperties.h"

#include <cstdint>
#include <span>
#include <string>

// The one mapping between a text track's properties and the boxes that store
// them: the track header (enabled, layer, matrix, size), the media header's
// gmin (graphics mode, opcolor), the sample description (flags, justification,
// colours, text box, font) and the text sample (text, shadow, highlight).
// A text track is QuickTime text or 3GPP timed text, told apart by its first
// sample description (TextMedia.h); each is read and written in its layout.
//
// 3GPP text cannot hold every property: its transparency is its colours'
// alpha (the blend modes'; every other transfer mode draws opaque, and the
// transparent mode and keying clear the background), and the drop shadow
// lives in the display flags and in sample boxes that other readers pass over.
// `pictureHeight` is the movie's, by which 3GPP text is justified vertically.

// The layout of the track's first sample description when it is text.
std::optional<TextLayout> TextTrakLayout(const Box &trak);

// The properties stored in a text track's boxes and in its first sample, when
// it has one. Throws MovieError when a box that must be there is missing.
TextTrackProperties ReadTextTrackProperties(const Box &trak, std::span<const uint8_t> firstSample);

// A new text track with the given ID lasting the whole movie: QuickTime text,
// or a 3GPP timed-text track ('tx3g', subtitle handler, null media header,
// every sample forced). Its one sample has yet to be placed.
Box NewTextTrak(const TextTrackProperties &properties, uint32_t trackId, const MovieHeader &movie, TextLayout layout,
                double pictureHeight);

// Writes the track-level and description-level properties into an existing
// text track. The first description is rewritten; any further ones are
// dropped, and the caller makes every sample use the first.
void WriteTextTrackProperties(Box &trak, const TextTrackProperties &properties, double pictureHeight);

// A sample's bytes with the properties' shadow and highlight. Its text becomes
// the properties' text when `replaceText` is set and that text is not null.
// Throws MovieError when the text is longer than a sample can hold.
Bytes RestyledTextSample(std::span<const uint8_t> sample, const TextTrackProperties &properties, bool replaceText,
                         TextLayout layout);
// The one sample of a new text track, holding `utf8Text`.
Bytes NewTextSample(const std::string &utf8Text, const TextTrackProperties &properties, TextLayout layout);

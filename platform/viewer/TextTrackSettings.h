#pragma once

#include "platform/movie/TextTrackProperties.h"

#include <QStringList>

// Reads the 24 texts of TextTrackSettings (the track number first, then the
// font, keying, shadow, alignment, position, colours, sizes, transparency and
// transfer mode) and applies items 1 to 23 onto a text track's properties.
// Every number is read by its leading number and kept within the range that
// the file can store; the matrix is reset to the plain translation first, so
// the same settings always give the same track.
void ApplyTextTrackSettings(const QStringList &settings, TextTrackProperties &properties);

// A track number from a script's text: 0 when it names no track.
int TrackNumberFromText(const QString &text);

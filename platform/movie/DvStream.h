#pragma once

#include "platform/movie/MovieDocument.h"

#include <QString>

#include <vector>

// What a raw DV stream offers the movie classes: its picture size, its
// length, and its video and sound as two tracks.
struct DvStreamInfo
{
    int width = 0;
    int height = 0;
    double durationSeconds = 0;
    std::vector<TrackSummary> tracks;
};

// Reads a .dv file through FFmpeg; throws MovieError when it is no DV stream.
DvStreamInfo ProbeDvStream(const QString &path);

// Whether the file begins as a raw DV stream does, with the header block of
// its first frame, whatever its name.
bool StartsAsDvStream(MovieSource &source);

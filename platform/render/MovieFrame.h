#pragma once

#include "platform/movie/TextTrackProperties.h"

#include <QImage>
#include <QRect>
#include <QSizeF>

#include <vector>

// What one moment of a movie shows: its picture and its text tracks, each
// at its layer (lower is nearer the viewer).
struct MovieFrame
{
    QImage picture; // the video track's decoded picture, or null
    // Where the picture lands in the movie: scaled to the track's display
    // size (its stored size when empty), then through the track's matrix,
    // its box starting at the movie's origin.
    QSizeF pictureSize;
    TrackMatrix pictureMatrix;
    int pictureLayer = 0;
    std::vector<TextTrackProperties> textTracks; // in track order

    // The movie's screen: the picture and every enabled text track's box.
    QRect Canvas() const;
    // Everything drawn from the farthest layer to the nearest; the canvas's
    // top-left is the image's top-left.
    QImage Compose() const;
};

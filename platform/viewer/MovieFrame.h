#pragma once

#include "platform/movie/TextTrackProperties.h"

#include <QImage>
#include <QRect>

#include <vector>

// What one moment of a movie shows: its picture and its text tracks, each
// at its layer (lower is nearer the viewer).
struct MovieFrame
{
    QImage picture;        // the video track's picture at its own size, or null
    int pictureLayer = 0;
    std::vector<TextTrackProperties> textTracks; // in track order

    // The movie's screen: the picture and every enabled text track's box.
    QRect Canvas() const;
    // Everything drawn from the farthest layer to the nearest; the canvas's
    // top-left is the image's top-left.
    QImage Compose() const;
};

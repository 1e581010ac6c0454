#pragma once

#include "platform/movie/TextTrackProperties.h"

#include <QImage>
#include <QRect>
#include <QSizeF>

#include <vector>

class EditableMovie;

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

    // The size the picture is shown at before the track's matrix.
    QSizeF DisplaySize() const;
    // The movie's screen: the picture and every enabled text track's box.
    QRect Canvas() const;
    // Everything drawn from the farthest layer to the nearest; the canvas's
    // top-left is the image's top-left.
    QImage Compose() const;
    // The part `area` of what Compose() draws, its top-left at the image's
    // top-left, scaled by `scale` (the picture and the text tracks alike, so
    // that each track keeps its place on the picture).
    QImage Compose(const QRect &area, double scale = 1) const;

    // Whether the picture, stretched to its display size, is the whole
    // canvas: not turned or moved, and no text track reaching past it. Then
    // Compose() is the stretched picture with Overlay() drawn over it.
    bool PictureFillsCanvas() const;
    // The text tracks in front of the picture, drawn onto a transparent
    // canvas; the tracks behind it are hidden by the picture.
    QImage Overlay() const;
};

// Where a movie's picture goes and its text tracks, read from the movie's
// tracks; the picture itself is left null.
MovieFrame FrameLayout(EditableMovie &movie);

// `size` scaled by `scale` and rounded, each side at least one pixel; empty
// for an empty size or a scale that is not above 0.
QSize ScaledSize(QSize size, double scale);

#pragma once

#include "platform/movie/TextTrackProperties.h"

#include <QImage>
#include <QRectF>
#include <QTransform>

class QPainter;

// Draws a text track over a movie's picture from the properties stored in it:
// its box at its matrix, the background unless keyed, the text in its font,
// size, colour and justification, the drop shadow, and its transfer mode and
// transparency as closely as QPainter's composition allows.
class TextTrackPainter
{
public:
    // The track's matrix as a painter transform.
    static QTransform Transform(const TrackMatrix &matrix);
    // Where the track's box lands on the movie's screen.
    static QRectF Bounds(const TextTrackProperties &track);
    // Draws the track onto a painter whose coordinates are the movie's screen.
    static void Paint(QPainter &painter, const TextTrackProperties &track);
    // The part of the track's box, in the box's own coordinates, that can
    // reach the painter's device at the painter's transform. Only that part
    // is rendered, so a box far larger than the frame costs what shows.
    static QRect VisiblePart(const QPainter &painter, const TextTrackProperties &track);
    // How many device pixels a unit of the track's box covers at the
    // painter's transform, at most 1. A box shown smaller than it is, as in a
    // window that fits a large movie to the screen, is rendered at that
    // resolution, so it costs what shows rather than what it measures.
    static double Resolution(const QPainter &painter, const TextTrackProperties &track);

private:
    // The part `part` of the track's box as it looks before its matrix and
    // transfer mode apply, `resolution` pixels to a unit of the box.
    static QImage RenderBox(const TextTrackProperties &track, const QRect &part, double resolution);
};

/*
 * Lays out and draws one frame. The picture is mapped through its matrix, and each enabled text
 * track with a positive box adds its bounds; the union of these is the canvas. Compose paints onto
 * a black image the size of that canvas, from the farthest layer to the nearest. Text-track
 * geometry and painting come from TextTrackPainter.
 */
#include "platform/viewer/MovieFrame.h"

#include "platform/viewer/TextTrackPainter.h"

#include <QPainter>

#include <algorithm>

namespace {

QSizeF DisplaySize(const MovieFrame &frame)
{
    // An empty pictureSize means the picture is shown at its own pixel size.
    return frame.pictureSize.isEmpty() ? QSizeF(frame.picture.size()) : frame.pictureSize;
}

void DrawPicture(QPainter &painter, const MovieFrame &frame)
{
    painter.save();
    // Passing true combines the matrix with the canvas offset already set, instead of replacing
    // it.
    painter.setTransform(TextTrackPainter::Transform(frame.pictureMatrix), true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), DisplaySize(frame)), frame.picture);
    painter.restore();
}

}

QRectF MovieFrame::PictureBounds() const
{
    // A null picture adds no area, so the canvas then comes from the text tracks alone.
    if (picture.isNull())
        return {};
    return TextTrackPainter::Transform(pictureMatrix).mapRect(QRectF(QPointF(0, 0), DisplaySize(*this)));
}

QRect MovieFrame::Canvas() const
{
    QRectF canvas = PictureBounds();
    for (const TextTrackProperties &track : textTracks) {
        if (track.enabled && track.width > 0 && track.height > 0)
            canvas = canvas.isEmpty() ? TextTrackPainter::Bounds(track) : canvas.united(TextTrackPainter::Bounds(track));
    }
    // Rounds outward to whole pixels, so no part of the picture or any box is cut off.
    return canvas.toAlignedRect();
}

QImage MovieFrame::Compose() const
{
    const QRect canvas = Canvas();
    // With nothing to draw, the result is a null image.
    if (canvas.isEmpty())
        return {};
    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);

    // Farthest first; the picture goes before text tracks of its own layer.
    std::vector<const TextTrackProperties *> order;
    for (const TextTrackProperties &track : textTracks)
        order.push_back(&track);
    // A higher layer is farther and is drawn first. The stable sort keeps track order among equal
    // layers. With layers 2, 0 and -1 and pictureLayer 0, the order is track 2, then the picture,
    // then track 0, then track -1.
    std::stable_sort(order.begin(), order.end(),
                     [](const TextTrackProperties *one, const TextTrackProperties *other) {
                         return one->layer > other->layer;
                     });

    QPainter painter(&image);
    painter.translate(-canvas.topLeft());
    // A null picture counts as already drawn, so it is never painted.
    bool pictureDrawn = picture.isNull();
    for (const TextTrackProperties *track : order) {
        if (!pictureDrawn && track->layer <= pictureLayer) {
            DrawPicture(painter, *this);
            pictureDrawn = true;
        }
        TextTrackPainter::Paint(painter, *track);
    }
    // This branch runs when there are no tracks or every track lies farther than the picture; the
    // picture is then drawn last.
    if (!pictureDrawn)
        DrawPicture(painter, *this);
    return image;
}

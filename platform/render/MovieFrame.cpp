#include "platform/render/MovieFrame.h"

#include "platform/movie/EditableMovie.h"
#include "platform/render/TextTrackPainter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The display size through the track's matrix, moved so that the box it
// lands in starts at the movie's origin, where the movie's picture size and
// the text tracks placed on it count from. Tools that tag a rotation often
// write the matrix without the translation that would keep it there.
QTransform PictureTransform(const MovieFrame &frame)
{
    const QTransform matrix = TextTrackPainter::Transform(frame.pictureMatrix);
    const QRectF placed = matrix.mapRect(QRectF(QPointF(0, 0), frame.DisplaySize()));
    return matrix * QTransform::fromTranslate(-placed.left(), -placed.top());
}

void DrawPicture(QPainter &painter, const MovieFrame &frame)
{
    painter.save();
    painter.setTransform(PictureTransform(frame), true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), frame.DisplaySize()), frame.picture);
    painter.restore();
}

// Where the picture lands on the movie's screen; empty without picture.
QRectF PictureBounds(const MovieFrame &frame)
{
    if (frame.picture.isNull())
        return {};
    return PictureTransform(frame).mapRect(QRectF(QPointF(0, 0), frame.DisplaySize()));
}

}

QSize ScaledSize(QSize size, double scale)
{
    if (size.isEmpty() || !(scale > 0))
        return QSize(0, 0);
    if (scale == 1)
        return size;
    return QSize(std::max(1, int(std::lround(size.width() * scale))), std::max(1, int(std::lround(size.height() * scale))));
}

QSizeF MovieFrame::DisplaySize() const
{
    return pictureSize.isEmpty() ? QSizeF(picture.size()) : pictureSize;
}

QRect MovieFrame::Canvas() const
{
    QRectF canvas = PictureBounds(*this);
    for (const TextTrackProperties &track : textTracks) {
        if (track.enabled && track.width > 0 && track.height > 0)
            canvas = canvas.isEmpty() ? TextTrackPainter::Bounds(track) : canvas.united(TextTrackPainter::Bounds(track));
    }
    return canvas.toAlignedRect();
}

namespace {

// The text tracks from the farthest layer to the nearest.
std::vector<const TextTrackProperties *> FarthestFirst(const std::vector<TextTrackProperties> &tracks)
{
    std::vector<const TextTrackProperties *> order;
    for (const TextTrackProperties &track : tracks)
        order.push_back(&track);
    std::stable_sort(order.begin(), order.end(),
                     [](const TextTrackProperties *one, const TextTrackProperties *other) {
                         return one->layer > other->layer;
                     });
    return order;
}

}

QImage MovieFrame::Compose() const
{
    return Compose(Canvas());
}

QImage MovieFrame::Compose(const QRect &area, double scale) const
{
    const QSize size = ScaledSize(area.size(), scale);
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);

    // Farthest first; the picture goes before text tracks of its own layer.
    const std::vector<const TextTrackProperties *> order = FarthestFirst(textTracks);
    QPainter painter(&image);
    // Each way by what the rounded size gives, so the area fills the image.
    painter.scale(double(size.width()) / area.width(), double(size.height()) / area.height());
    painter.translate(-area.topLeft());
    bool pictureDrawn = picture.isNull();
    for (const TextTrackProperties *track : order) {
        if (!pictureDrawn && track->layer <= pictureLayer) {
            DrawPicture(painter, *this);
            pictureDrawn = true;
        }
        TextTrackPainter::Paint(painter, *track);
    }
    if (!pictureDrawn)
        DrawPicture(painter, *this);
    return image;
}

bool MovieFrame::PictureFillsCanvas() const
{
    if (picture.isNull() || !PictureTransform(*this).isIdentity())
        return false;
    return Canvas() == QRectF(QPointF(0, 0), DisplaySize()).toAlignedRect();
}

QImage MovieFrame::Overlay() const
{
    const QRect canvas = Canvas();
    if (canvas.isEmpty())
        return {};
    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(-canvas.topLeft());
    for (const TextTrackProperties *track : FarthestFirst(textTracks)) {
        if (track->layer <= pictureLayer)
            TextTrackPainter::Paint(painter, *track);
    }
    return image;
}

MovieFrame FrameLayout(EditableMovie &movie)
{
    MovieFrame frame;
    bool pictureFound = false;
    for (int number = 1; number <= movie.TrackCount(); ++number) {
        const MovieTrack track = movie.Track(number);
        // The picture is the first enabled video track's.
        if (!pictureFound && track.enabled && track.mediaType == QLatin1String("ediv")) {
            frame.pictureLayer = track.layer;
            frame.pictureSize = track.size;
            frame.pictureMatrix = track.matrix;
            pictureFound = true;
        }
        if (track.isText) {
            if (const std::optional<TextTrackProperties> text = movie.TextProperties(number))
                frame.textTracks.push_back(*text);
        }
    }
    return frame;
}

#include "platform/render/TextTrackPainter.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Colours on screen are 8-bit: the high byte of each 16-bit component.
QColor ScreenColour(const Rgb16 &colour)
{
    return QColor::fromRgba64(colour.red, colour.green, colour.blue);
}

Qt::Alignment AlignmentFor(int32_t justification)
{
    switch (justification) {
    case TextJustification::Centre:
        return Qt::AlignHCenter;
    case TextJustification::Right:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

// QuickTime text sits at the top of its box; 3GPP text also in the middle
// or at the bottom.
Qt::Alignment VerticalAlignmentFor(int8_t verticalJustification)
{
    switch (verticalJustification) {
    case 1:
        return Qt::AlignVCenter;
    case -1:
        return Qt::AlignBottom;
    default:
        return Qt::AlignTop;
    }
}

// Modes that mix the track with the picture below by the track's opcolor.
double Opacity(const TextTrackProperties &track)
{
    if (!IsBlendMode(track.graphicsMode))
        return 1.0;
    const double mean = (double(track.opColor.red) + track.opColor.green + track.opColor.blue) / 3;
    return mean / 65535;
}

// The transparent mode drops the background colour, as keying does.
bool DrawsBackground(const TextTrackProperties &track)
{
    return !track.keyed && track.graphicsMode != GraphicsMode::Transparent;
}

}

QTransform TextTrackPainter::Transform(const TrackMatrix &m)
{
    return QTransform(m.a, m.b, m.u, m.c, m.d, m.v, m.x, m.y, m.w);
}

QRectF TextTrackPainter::Bounds(const TextTrackProperties &track)
{
    return Transform(track.matrix).mapRect(QRectF(0, 0, track.width, track.height));
}

QRect TextTrackPainter::VisiblePart(const QPainter &painter, const TextTrackProperties &track)
{
    const QRect whole(0, 0, int(std::ceil(track.width)), int(std::ceil(track.height)));
    if (whole.isEmpty())
        return {};
    const QPaintDevice *device = painter.device();
    const QTransform toDevice = Transform(track.matrix) * painter.transform();
    bool invertible = false;
    const QTransform toBox = toDevice.inverted(&invertible);
    // A perspective matrix may fold the device's far side back into the
    // box: the whole box is rendered then, as before.
    if (!device || !invertible || toDevice.type() == QTransform::TxProject)
        return whole;
    const QRectF deviceArea(0, 0, device->width(), device->height());
    // A margin keeps the smoothed edge of a cut box out of sight.
    constexpr int kMargin = 2;
    const QRectF seen = toBox.mapRect(deviceArea).adjusted(-kMargin, -kMargin, kMargin, kMargin) & QRectF(whole);
    return seen.toAlignedRect() & whole;
}

double TextTrackPainter::Resolution(const QPainter &painter, const TextTrackProperties &track)
{
    const QTransform toDevice = Transform(track.matrix) * painter.transform();
    if (toDevice.type() == QTransform::TxProject)
        return 1;
    const double across = std::hypot(toDevice.m11(), toDevice.m12());
    const double down = std::hypot(toDevice.m21(), toDevice.m22());
    const double resolution = std::max(across, down);
    return resolution > 0 && resolution < 1 ? resolution : 1;
}

QImage TextTrackPainter::RenderBox(const TextTrackProperties &track, const QRect &part, double resolution)
{
    if (part.isEmpty())
        return {};
    const QSize size(std::max(1, int(std::ceil(part.width() * resolution))),
                     std::max(1, int(std::ceil(part.height() * resolution))));
    QImage box(size, QImage::Format_ARGB32_Premultiplied);
    box.fill(Qt::transparent);
    if (DrawsBackground(track))
        box.fill(ScreenColour(track.background));

    QPainter painter(&box);
    painter.scale(resolution, resolution);
    painter.translate(-part.topLeft());
    QFont font(track.fontName);
    font.setPixelSize(std::max<int>(1, track.textSize));
    font.setStyleStrategy(track.antiAlias ? QFont::PreferAntialias : QFont::NoAntialias);
    painter.setFont(font);
    const int flags = int(AlignmentFor(track.justification) | VerticalAlignmentFor(track.verticalJustification))
        | Qt::TextWordWrap;
    const QRectF textBox(0, 0, track.width, track.height);
    if (track.dropShadow) {
        painter.save();
        painter.setOpacity(std::clamp(track.shadowOpacity / 256.0, 0.0, 1.0));
        painter.setPen(Qt::black);
        painter.drawText(textBox.translated(track.shadowOffsetX, track.shadowOffsetY), flags, track.text);
        painter.restore();
    }
    painter.setPen(ScreenColour(track.foreground));
    painter.drawText(textBox, flags, track.text);
    return box;
}

void TextTrackPainter::Paint(QPainter &painter, const TextTrackProperties &track)
{
    if (!track.enabled)
        return;
    const QRect part = VisiblePart(painter, track);
    const double resolution = Resolution(painter, track);
    const QImage box = RenderBox(track, part, resolution);
    if (box.isNull())
        return;
    painter.save();
    painter.setTransform(Transform(track.matrix), true);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(Opacity(track));
    if (resolution == 1) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, track.antiAlias);
        painter.drawImage(part.topLeft(), box);
    } else {
        // Drawn back at the box's own size, which the painter shrinks again.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(part.topLeft(), QSizeF(box.size()) / resolution), box);
    }
    painter.restore();
}

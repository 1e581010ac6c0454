#include "platform/render/TextTrackPainter.h"

#include <QFont>
#include <QPainter>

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

QImage TextTrackPainter::RenderBox(const TextTrackProperties &track, const QRect &part)
{
    if (part.isEmpty())
        return {};
    QImage box(part.size(), QImage::Format_ARGB32_Premultiplied);
    box.fill(Qt::transparent);
    if (DrawsBackground(track))
        box.fill(ScreenColour(track.background));

    QPainter painter(&box);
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
    const QImage box = RenderBox(track, part);
    if (box.isNull())
        return;
    painter.save();
    painter.setTransform(Transform(track.matrix), true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, track.antiAlias);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(Opacity(track));
    painter.drawImage(part.topLeft(), box);
    painter.restore();
}

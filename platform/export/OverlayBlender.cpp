#include "platform/export/OverlayBlender.h"

#include "platform/movie/MovieError.h"

#include <QPainter>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {

// The smallest box holding every pixel that is not fully transparent.
QRect DrawnBox(const QImage &overlay)
{
    int left = overlay.width(), top = overlay.height(), right = -1, bottom = -1;
    for (int y = 0; y < overlay.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(overlay.constScanLine(y));
        for (int x = 0; x < overlay.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The box grown outwards to whole chroma samples of the format.
QRect Aligned(QRect box, const AVPixFmtDescriptor &format, QSize size)
{
    const int stepX = 1 << format.log2_chroma_w;
    const int stepY = 1 << format.log2_chroma_h;
    const int left = box.left() / stepX * stepX;
    const int top = box.top() / stepY * stepY;
    const int right = std::min(size.width(), (box.right() + stepX) / stepX * stepX);
    const int bottom = std::min(size.height(), (box.bottom() + stepY) / stepY * stepY);
    return QRect(left, top, right - left, bottom - top);
}

// Each plane's pointer moved to the box's top-left corner.
void PlanesAt(const AVFrame &picture, const AVPixFmtDescriptor &format, QPoint corner, uint8_t *planes[4])
{
    for (int plane = 0; plane < 4; ++plane)
        planes[plane] = nullptr;
    for (int component = 0; component < format.nb_components; ++component) {
        const AVComponentDescriptor &each = format.comp[component];
        const bool chroma = component == 1 || component == 2;
        const int x = chroma ? corner.x() >> format.log2_chroma_w : corner.x();
        const int y = chroma ? corner.y() >> format.log2_chroma_h : corner.y();
        planes[each.plane] = picture.data[each.plane] + ptrdiff_t(y) * picture.linesize[each.plane] + x * each.step;
    }
}

}

OverlayBlender::OverlayBlender(QImage overlay)
    : overlay_(std::move(overlay).convertToFormat(QImage::Format_ARGB32_Premultiplied)), box_(DrawnBox(overlay_))
{
}

OverlayBlender::~OverlayBlender()
{
    sws_freeContext(toRgb_);
    sws_freeContext(fromRgb_);
}

void OverlayBlender::Blend(AVFrame *picture)
{
    if (box_.isEmpty())
        return;
    const auto pictureFormat = AVPixelFormat(picture->format);
    const AVPixFmtDescriptor *format = av_pix_fmt_desc_get(pictureFormat);
    if (!format || !(format->flags & AV_PIX_FMT_FLAG_PLANAR) || (format->flags & AV_PIX_FMT_FLAG_RGB)
        || QSize(picture->width, picture->height) != overlay_.size())
        throw MovieError("its pictures cannot be drawn on");
    const QRect box = Aligned(box_, *format, overlay_.size());
    if (boxFormat_ != picture->format) {
        const int flags = SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT;
        toRgb_ = sws_getCachedContext(toRgb_, box.width(), box.height(), pictureFormat, box.width(), box.height(),
                                      AV_PIX_FMT_RGB32, flags, nullptr, nullptr, nullptr);
        fromRgb_ = sws_getCachedContext(fromRgb_, box.width(), box.height(), AV_PIX_FMT_RGB32, box.width(),
                                        box.height(), pictureFormat, flags, nullptr, nullptr, nullptr);
        if (!toRgb_ || !fromRgb_)
            throw MovieError("its pictures cannot be converted");
        band_ = QImage(box.size(), QImage::Format_RGB32);
        boxFormat_ = picture->format;
    }
    uint8_t *planes[4];
    PlanesAt(*picture, *format, box.topLeft(), planes);
    uint8_t *bandPlanes[4] = {band_.bits(), nullptr, nullptr, nullptr};
    int bandStrides[4] = {int(band_.bytesPerLine()), 0, 0, 0};
    sws_scale(toRgb_, planes, picture->linesize, 0, box.height(), bandPlanes, bandStrides);
    {
        QPainter painter(&band_);
        painter.drawImage(QPoint(0, 0), overlay_, box);
    }
    sws_scale(fromRgb_, bandPlanes, bandStrides, 0, box.height(), planes, picture->linesize);
}

/*
 * Draws a fixed overlay into YUV pictures in place by converting only the overlay's box to RGB,
 * painting over it and converting back. The constructor finds the drawn box once. Each Blend
 * aligns it to the format's chroma grid and turns the picture's box into the RGB band. It paints
 * the overlay on the band, converts the band back into a separate padded frame, and copies only
 * the samples covering drawn pixels into the picture. The scaler contexts, the band and that frame
 * persist between calls and are rebuilt only when the picture format changes.
 */
#include "platform/export/OverlayBlender.h"

#include "platform/movie/MovieError.h"

#include <QPainter>

#include <cstring>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {

// The smallest box holding every pixel that is not fully transparent.
QRect DrawnBox(const QImage &overlay)
{
    // Starts from inverted extremes so the first drawn pixel sets all four; if none is drawn,
    // right stays -1 and the result is an empty rectangle.
    int left = overlay.width(), top = overlay.height(), right = -1, bottom = -1;
    for (int y = 0; y < overlay.height(); ++y) {
        // Reading lines as QRgb relies on the constructor having converted the overlay to a 32-bit
        // format.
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
    // The two-point rectangle is inclusive: one drawn pixel at (5, 3) gives a 1 x 1 box.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The box grown outwards to whole chroma samples of the format.
QRect Aligned(QRect box, const AVPixFmtDescriptor &format, QSize size)
{
    // With 4:2:0 both steps are 2. Box pixels 5 to 10 give left 4 and right min(width, 12), a
    // width of 8 covering pixels 4 to 11; the clamp keeps an odd-sized picture's last sample
    // inside it.
    const int stepX = 1 << format.log2_chroma_w;
    const int stepY = 1 << format.log2_chroma_h;
    const int left = box.left() / stepX * stepX;
    const int top = box.top() / stepY * stepY;
    const int right = std::min(size.width(), (box.right() + stepX) / stepX * stepX);
    const int bottom = std::min(size.height(), (box.bottom() + stepY) / stepY * stepY);
    return QRect(left, top, right - left, bottom - top);
}

// In YUV descriptors component 0 is luma and 3 is alpha, both at full resolution; only 1 and 2 are
// subsampled.
bool IsChroma(int component)
{
    return component == 1 || component == 2;
}

// Each plane's pointer moved to the box's top-left corner.
void PlanesAt(const AVFrame &picture, const AVPixFmtDescriptor &format, QPoint corner, uint8_t *planes[4])
{
    // Planes the format does not use stay null.
    for (int plane = 0; plane < 4; ++plane)
        planes[plane] = nullptr;
    for (int component = 0; component < format.nb_components; ++component) {
        const AVComponentDescriptor &each = format.comp[component];
        // Chroma coordinates are the pixel coordinates divided by the subsampling; the corner is
        // aligned, so the shift is exact.
        const int x = IsChroma(component) ? corner.x() >> format.log2_chroma_w : corner.x();
        const int y = IsChroma(component) ? corner.y() >> format.log2_chroma_h : corner.y();
        planes[each.plane] = picture.data[each.plane] + ptrdiff_t(y) * picture.linesize[each.plane] + x * each.step;
    }
}

// Copies into the picture, plane by plane, the band's samples that cover a
// pixel of `drawn`: luma only inside it, chroma where it touches it. The band
// lies at `band` in the picture.
void CopyDrawn(const AVFrame &bandPlanes, const AVPixFmtDescriptor &format, QRect band, QRect drawn, AVFrame &picture)
{
    for (int component = 0; component < format.nb_components; ++component) {
        const AVComponentDescriptor &each = format.comp[component];
        const int shiftX = IsChroma(component) ? format.log2_chroma_w : 0;
        const int shiftY = IsChroma(component) ? format.log2_chroma_h : 0;
        // Shifting the inclusive drawn edges maps it onto this component's grid: drawn pixels 5 to
        // 10 under 4:2:0 give luma 5 to 10 but chroma 2 to 5, which covers pixels 4 to 11.
        const int left = drawn.left() >> shiftX;
        const int top = drawn.top() >> shiftY;
        const int right = drawn.right() >> shiftX;
        const int bottom = drawn.bottom() >> shiftY;
        // The band's origin on the same grid, so source offsets are relative to the band.
        const int bandLeft = band.left() >> shiftX;
        const int bandTop = band.top() >> shiftY;
        // Bytes per row are samples times the component's step; rows are copied singly because the
        // band's and the picture's strides differ.
        const size_t bytes = size_t(right - left + 1) * each.step;
        for (int y = top; y <= bottom; ++y) {
            const uint8_t *from = bandPlanes.data[each.plane]
                                  + ptrdiff_t(y - bandTop) * bandPlanes.linesize[each.plane]
                                  + (left - bandLeft) * each.step;
            uint8_t *to = picture.data[each.plane] + ptrdiff_t(y) * picture.linesize[each.plane] + left * each.step;
            std::memcpy(to, from, bytes);
        }
    }
}

}

// box_ is computed from overlay_, so overlay_ must stay declared before box_ to be initialised
// first.
OverlayBlender::OverlayBlender(QImage overlay)
    : overlay_(std::move(overlay).convertToFormat(QImage::Format_ARGB32_Premultiplied)), box_(DrawnBox(overlay_))
{
}

OverlayBlender::~OverlayBlender()
{
    // These release calls accept null, so a blender that never blended is destroyed without
    // special cases.
    av_frame_free(&bandPlanes_);
    sws_freeContext(toRgb_);
    sws_freeContext(fromRgb_);
}

void OverlayBlender::Blend(AVFrame *picture)
{
    // Nothing drawn: the picture is left untouched and not even checked.
    if (box_.isEmpty())
        return;
    const auto pictureFormat = AVPixelFormat(picture->format);
    const AVPixFmtDescriptor *format = av_pix_fmt_desc_get(pictureFormat);
    // Only planar non-RGB pictures of the overlay's own size are accepted, since the box's
    // coordinates are overlay coordinates.
    if (!format || !(format->flags & AV_PIX_FMT_FLAG_PLANAR) || (format->flags & AV_PIX_FMT_FLAG_RGB)
        || QSize(picture->width, picture->height) != overlay_.size())
        throw MovieError("its pictures cannot be drawn on");
    const QRect box = Aligned(box_, *format, overlay_.size());
    // The overlay and picture size are fixed, so the box's size never changes; only a new format
    // needs new contexts and buffers.
    if (boxFormat_ != picture->format) {
        const int flags = SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT;
        toRgb_ = sws_getCachedContext(toRgb_, box.width(), box.height(), pictureFormat, box.width(), box.height(),
                                      AV_PIX_FMT_RGB32, flags, nullptr, nullptr, nullptr);
        fromRgb_ = sws_getCachedContext(fromRgb_, box.width(), box.height(), AV_PIX_FMT_RGB32, box.width(),
                                        box.height(), pictureFormat, flags, nullptr, nullptr, nullptr);
        if (!toRgb_ || !fromRgb_)
            throw MovieError("its pictures cannot be converted");
        band_ = QImage(box.size(), QImage::Format_RGB32);
        // The scaler writes whole vector registers, past the width it is
        // given: it writes the band into frames of its own, padded for that,
        // never straight into the picture beside the box.
        av_frame_free(&bandPlanes_);
        bandPlanes_ = av_frame_alloc();
        if (!bandPlanes_)
            throw MovieError("there is not enough memory for its pictures");
        bandPlanes_->format = pictureFormat;
        bandPlanes_->width = box.width();
        bandPlanes_->height = box.height();
        if (av_frame_get_buffer(bandPlanes_, 0) < 0)
            throw MovieError("there is not enough memory for its pictures");
        // Recorded only after every allocation succeeded, so a failure above leaves the old value
        // and the next call retries.
        boxFormat_ = picture->format;
    }
    uint8_t *planes[4];
    PlanesAt(*picture, *format, box.topLeft(), planes);
    // RGB32 is packed into one plane, so only the first pointer and stride are used.
    uint8_t *bandPlanes[4] = {band_.bits(), nullptr, nullptr, nullptr};
    int bandStrides[4] = {int(band_.bytesPerLine()), 0, 0, 0};
    sws_scale(toRgb_, planes, picture->linesize, 0, box.height(), bandPlanes, bandStrides);
    {
        QPainter painter(&band_);
        // Draws the overlay's box part at the band's origin, blending over the converted picture.
        painter.drawImage(QPoint(0, 0), overlay_, box);
    }
    sws_scale(fromRgb_, bandPlanes, bandStrides, 0, box.height(), bandPlanes_->data, bandPlanes_->linesize);
    // Copies with the unaligned drawn box, so luma outside drawn pixels is never replaced by its
    // round-tripped value.
    CopyDrawn(*bandPlanes_, *format, box, box_, *picture);
}

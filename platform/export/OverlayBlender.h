#pragma once

#include <QImage>
#include <QRect>

struct AVFrame;
struct SwsContext;

// Draws a fixed overlay (the text tracks in front of the picture) into
// planar YUV pictures in place. Only the overlay's box is converted to RGB,
// drawn over and converted back; no sample outside the box changes, but a
// chroma sample shared with the box's edge pixels.
class OverlayBlender
{
public:
    // The overlay has the pictures' size; transparent where it draws nothing.
    explicit OverlayBlender(QImage overlay);
    ~OverlayBlender();
    OverlayBlender(const OverlayBlender &) = delete;
    OverlayBlender &operator=(const OverlayBlender &) = delete;

    // Whether the overlay draws nothing at all.
    bool Empty() const { return box_.isEmpty(); }
    // The picture must be writable, planar YUV and of the overlay's size.
    void Blend(AVFrame *picture);

private:
    QImage overlay_;
    QRect box_; // where the overlay draws, widened to whole chroma samples
    int boxFormat_ = -1;
    QImage band_;
    AVFrame *bandPlanes_ = nullptr; // the band back in the picture's format
    SwsContext *toRgb_ = nullptr;
    SwsContext *fromRgb_ = nullptr;
};

/*
 * Caches the composed frame. SetSource and Invalidate mark the cache stale, and Image asks the
 * source again only on its next read, whether from a paint or a caller.
 */
#include "platform/viewer/MovieView.h"

#include <QPainter>

MovieView::MovieView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MovieView"));
    // The view takes no space until its first Invalidate gives it a size.
    setFixedSize(0, 0);
}

void MovieView::SetSource(Source source)
{
    source_ = std::move(source);
    stale_ = true;
}

void MovieView::Invalidate(QSize size)
{
    stale_ = true;
    setFixedSize(size);
    update();
}

const QImage &MovieView::Image() const
{
    if (stale_) {
        // With no source set, the frame is a null image.
        image_ = source_ ? source_() : QImage();
        stale_ = false;
    }
    return image_;
}

void MovieView::paintEvent(QPaintEvent *)
{
    const QImage &image = Image();
    // Resizing schedules another paint, so this pass draws nothing. A null image shrinks the view
    // to 0 by 0.
    if (image.size() != size()) {
        // A picture of another size than its track announced: show it whole.
        setFixedSize(image.size());
        return;
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), image);
}

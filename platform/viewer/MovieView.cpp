#include "platform/viewer/MovieView.h"

#include <QPainter>

MovieView::MovieView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MovieView"));
    setFixedSize(0, 0);
}

void MovieView::SetImage(const QImage &image)
{
    image_ = image;
    setFixedSize(image.size());
    update();
}

void MovieView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), image_);
}

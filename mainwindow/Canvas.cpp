/*
 * A new backdrop only schedules a repaint, which draws it unscaled at the origin, or draws nothing
 * when it is null.
 */
#include "mainwindow/Canvas.h"

#include <QPainter>

Canvas::Canvas(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void Canvas::SetBackdrop(const QPixmap &picture)
{
    backdrop = picture;
    update();
}

void Canvas::paintEvent(QPaintEvent *)
{
    if (backdrop.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, backdrop);
}

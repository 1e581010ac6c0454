/*
 * Draws a backdrop picture at the canvas's top left and turns the toolkit's press, release and
 * leave events into MouseDown, MouseUp and MouseExit signals; file drops go through a FileDrop
 * helper whose DropObject signal the canvas passes on as its own.
 */
#include "widgets/Canvas.h"

#include "widgets/FileDrop.h"

#include <QMouseEvent>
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
    // With no backdrop nothing is painted.
    if (backdrop.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, backdrop);
}

void Canvas::mousePressEvent(QMouseEvent *event)
{
    // The fractional position is rounded to the nearest pixel, e.g. 10.6 becomes 11.
    const QPoint at = event->position().toPoint();
    emit MouseDown(at.x(), at.y());
}

void Canvas::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    emit MouseUp(at.x(), at.y());
}

void Canvas::leaveEvent(QEvent *)
{
    emit MouseExit();
}

void Canvas::AcceptFileDrop(std::function<bool(const QString &)> accepts)
{
    // A second call deletes the earlier helper, so only the latest test decides; on the first call
    // there is nothing to delete.
    delete fileDrop;
    fileDrop = new FileDrop(*this, std::move(accepts));
    connect(fileDrop, &FileDrop::DropObject, this, &Canvas::DropObject);
}

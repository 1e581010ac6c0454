/*
 * Gives a label a link's hover look: entering underlines it in blue with the pointing hand,
 * leaving makes it plain black with the arrow, and both still pass the event on to QLabel.
 */
#include "widgets/LinkLabel.h"

#include <QMouseEvent>

LinkLabel::LinkLabel(QWidget *parent)
    : QLabel(parent)
{
}

void LinkLabel::SetLook(bool underline, const QColor &textColor)
{
    QFont look = font();
    look.setUnderline(underline);
    setFont(look);
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, textColor);
    setPalette(colors);
}

void LinkLabel::enterEvent(QEnterEvent *event)
{
    SetLook(true, QColor(0, 0, 255));
    setCursor(Qt::PointingHandCursor);
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent *event)
{
    SetLook(false, QColor(0, 0, 0));
    setCursor(Qt::ArrowCursor);
    QLabel::leaveEvent(event);
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    emit MouseDown();
    // The accepted press is not passed on to the parent widget.
    event->accept();
}

/*
 * Reads and sets a window's position through its content geometry, keeping its size.
 */
#include "platform/desktop/WindowPosition.h"

#include <QWidget>

QPoint ContentPosition(const QWidget &window)
{
    return window.geometry().topLeft();
}

void MoveContentTo(QWidget &window, int left, int top)
{
    window.setGeometry(left, top, window.width(), window.height());
}

#pragma once

#include <QPoint>

class QWidget;

// Window positions are those of the window's content, not of its frame.
QPoint ContentPosition(const QWidget &window);
void MoveContentTo(QWidget &window, int left, int top);

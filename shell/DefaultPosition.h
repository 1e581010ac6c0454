#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where the main window goes by default: centred in the screen's available
// area (an odd half pixel dropped), or (480, 360) when the window currently
// stands left of or above that area.
QPoint DefaultWindowPosition(const QRect &available, const QSize &window, const QPoint &current);

// The default position for the main window as it stands now, on the main screen.
QPoint DefaultMainWindowPosition(const QWidget &mainWindow);

#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The main window's content area, below its menu bar and toolbar. Window
// positions and the default position are those of this area.
constexpr QSize MainWindowContentSize(760, 580);

// Where the main window goes by default: centred in the screen's available
// area (an odd half pixel dropped), or (480, 360) when the window currently
// stands left of or above that area. A centred top edge above LeastTopEdge,
// which the Preferences window's position check refuses, is lowered towards
// it as far as the window, `heightOnScreen` pixels from its top edge down,
// stays inside the area.
QPoint DefaultWindowPosition(const QRect &available, const QSize &window, const QPoint &current,
                             int heightOnScreen);

// The default position for the main window as it stands now, on the main
// screen: its content area centred, whatever its menu bar and toolbar add.
QPoint DefaultMainWindowPosition(const QWidget &mainWindow);

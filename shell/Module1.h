#pragma once

#include <QtGlobal>

// The main window's last known position, kept for placing the Preferences window.
namespace Module1 {
extern qint32 WindowLeft;
extern qint32 WindowTop;
} // namespace Module1

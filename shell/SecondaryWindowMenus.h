#pragma once

class MenuBar1;
class QWidget;

// The menu rule of every window but the main one: while it is frontmost the
// About, update, web page, file and Quit items are disabled, and
// "Preferences..." and the Edit items keep their defaults.
void SecondaryWindowEnableMenuItems(MenuBar1 &bar);

// Gives a secondary window its menu bar and its menu-enabling handler. The
// window is a QMainWindow or has its layout already, which places the bar.
void UseSecondaryWindowMenus(QWidget &window);

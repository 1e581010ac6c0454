#pragma once

#include <QMainWindow>

// The main window. There is one, made and shown on its first reference.
class Window1 : public QMainWindow
{
    Q_OBJECT

public:
    static Window1 &Instance();

    // The window's opening, run once the application has opened.
    void Event_Open();

private:
    Window1();
};

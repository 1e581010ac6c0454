#include "mainwindow/Window1.h"

#include "shell/App.h"

#include <QPointer>

Window1 &Window1::Instance()
{
    static QPointer<Window1> instance;
    if (!instance) {
        instance = new Window1;
        instance->show();
    }
    return *instance;
}

Window1::Window1()
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                               | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                               | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Window1"));
    setCentralWidget(new QWidget(this));
    setFixedSize(760, 580);
}

void Window1::Event_Open()
{
    setWindowTitle(TheApp().AppTitle);
}

#include "shell/DefaultPosition.h"

#include "platform/desktop/WindowPosition.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QPoint DefaultWindowPosition(const QRect &available, const QSize &window, const QPoint &current)
{
    if (current.x() < available.left() || current.y() < available.top())
        return {480, 360};
    const double left = available.left() + (available.width() - window.width()) / 2.0;
    const double top = available.top() + (available.height() - window.height()) / 2.0;
    return {int(left), int(top)};
}

QPoint DefaultMainWindowPosition(const QWidget &main)
{
    return DefaultWindowPosition(QGuiApplication::primaryScreen()->availableGeometry(),
                                 MainWindowContentSize, ContentPosition(main));
}

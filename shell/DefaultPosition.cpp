/*
 * Computes the main window's default place: DefaultWindowPosition works on plain geometry, and
 * DefaultMainWindowPosition feeds it the primary screen's available area and the live window's
 * measures.
 */
#include "shell/DefaultPosition.h"

#include "platform/desktop/WindowPosition.h"
#include "shell/PositionCheck.h"

#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>
#include <QWidget>

#include <algorithm>

QPoint DefaultWindowPosition(const QRect &available, const QSize &window, const QPoint &current,
                             int heightOnScreen)
{
    if (current.x() < available.left() || current.y() < available.top())
        return {480, 360};
    // Example: area top 25 and height 675 (bottom 699), window height 580, heightOnScreen 620.
    // Then top is 72 and lowestFitting is 80, so the result's top is max(72, min(99, 80)) = 80.
    const double left = available.left() + (available.width() - window.width()) / 2.0;
    const int top = int(available.top() + (available.height() - window.height()) / 2.0);
    // bottom() is the last pixel row, hence the + 1.
    const int lowestFitting = available.bottom() + 1 - heightOnScreen;
    return {int(left), std::max(top, std::min(LeastTopEdge, lowestFitting))};
}

namespace {

// From the window's top edge to the bottom of its frame, with the toolbars
// that it shows only once it has opened.
int HeightOnScreen(const QWidget &window)
{
    int height = window.frameGeometry().bottom() + 1 - window.geometry().top();
    for (const QToolBar *bar : window.findChildren<QToolBar *>(Qt::FindDirectChildrenOnly)) {
        // A toolbar not yet shown is missing from the frame, so its size hint is added in its
        // place.
        if (bar->isHidden())
            height += bar->sizeHint().height();
    }
    return height;
}

} // namespace

QPoint DefaultMainWindowPosition(const QWidget &main)
{
    return DefaultWindowPosition(QGuiApplication::primaryScreen()->availableGeometry(),
                                 MainWindowContentSize, ContentPosition(main), HeightOnScreen(main));
}

#include "batch/RunInputGate.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

RunInputGate::RunInputGate()
{
    // An open menu would take the clicks and keys that the modal window
    // refuses, so none stays open.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    QCoreApplication::instance()->installEventFilter(this);
}

RunInputGate::~RunInputGate()
{
    // What the window system delivered meanwhile, and what waits in the
    // queue, comes here first.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::instance()->removeEventFilter(this);
}

bool RunInputGate::IsUserInput(const QEvent &event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

bool RunInputGate::eventFilter(QObject *watched, QEvent *event)
{
    if (IsUserInput(*event))
        return true;
    return QObject::eventFilter(watched, event);
}

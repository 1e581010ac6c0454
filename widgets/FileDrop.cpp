#include "widgets/FileDrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

FileDrop::FileDrop(QWidget &target, std::function<bool(const QString &)> accepts)
    : QObject(&target), accepts(std::move(accepts))
{
    target.setAcceptDrops(true);
    target.installEventFilter(this);
}

QStringList FileDrop::AcceptedFiles(const QMimeData *data) const
{
    QStringList paths;
    if (data == nullptr)
        return paths;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile() && accepts(url.toLocalFile()))
            paths.append(url.toLocalFile());
    }
    return paths;
}

bool FileDrop::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        // Checking a file reads its header: a drag of many files is checked
        // once as it enters, not again at every move of the pointer.
        if (event->type() == QEvent::DragEnter)
            dragCarriesFiles = !AcceptedFiles(drag->mimeData()).isEmpty();
        if (dragCarriesFiles)
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QStringList paths = AcceptedFiles(drop->mimeData());
        if (!paths.isEmpty()) {
            drop->acceptProposedAction();
            emit DropObject(paths);
        }
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

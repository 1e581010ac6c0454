#include "widgets/FileDrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <algorithm>

FileDrop::FileDrop(QWidget &target, std::function<bool(const QString &)> accepts, Checks checks)
    : QObject(&target), accepts(std::move(accepts)), checks(checks)
{
    target.setAcceptDrops(true);
    target.installEventFilter(this);
}

QStringList FileDrop::LocalFiles(const QList<QUrl> &items)
{
    QStringList paths;
    for (const QUrl &item : items) {
        if (item.isLocalFile())
            paths.append(item.toLocalFile());
    }
    return paths;
}

// Checking a file reads its header: the check stops at the first file taken,
// and names no file after it.
bool FileDrop::CarriesAcceptedFile(const QMimeData *data) const
{
    if (data == nullptr)
        return false;
    const QList<QUrl> items = data->urls();
    return std::any_of(items.cbegin(), items.cend(),
                       [this](const QUrl &item) { return item.isLocalFile() && accepts(item.toLocalFile()); });
}

bool FileDrop::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        // A drag is checked once as it enters, not again at every move of
        // the pointer.
        if (event->type() == QEvent::DragEnter)
            dragCarriesFiles = CarriesAcceptedFile(drag->mimeData());
        if (dragCarriesFiles)
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QList<QUrl> items = drop->mimeData() ? drop->mimeData()->urls() : QList<QUrl>();
        if (checks == Checks::ByReceiver) {
            // Thousands of files are not even named here: the receiver does
            // it, away from the event loop.
            if (dragCarriesFiles && !items.isEmpty()) {
                drop->acceptProposedAction();
                emit DropItems(items);
            }
            return true;
        }
        QStringList paths = LocalFiles(items);
        paths.removeIf([this](const QString &path) { return !accepts(path); });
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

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

QStringList FileDrop::DraggedFiles(const QMimeData *data) const
{
    QStringList paths;
    if (data == nullptr)
        return paths;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

// Checking a file reads its header: the check stops at the first file taken.
bool FileDrop::CarriesAcceptedFile(const QMimeData *data) const
{
    const QStringList paths = DraggedFiles(data);
    return std::any_of(paths.cbegin(), paths.cend(), accepts);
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
        QStringList paths = DraggedFiles(drop->mimeData());
        if (checks == Checks::BeforeHanding)
            paths.removeIf([this](const QString &path) { return !accepts(path); });
        else if (!dragCarriesFiles)
            paths.clear();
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

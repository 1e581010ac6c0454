#include "widgets/FileDrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <cctype>

namespace {

const QString UriList = QStringLiteral("text/uri-list");

// A line of an address list that holds an address: comments begin with "#".
bool IsAddress(const QByteArray &line)
{
    return !line.isEmpty() && !line.startsWith('#');
}

} // namespace

DraggedItems DraggedItems::Of(const QMimeData *data)
{
    return data == nullptr ? DraggedItems() : DraggedItems(data->data(UriList));
}

std::optional<QString> DraggedItems::NextFile()
{
    while (at < uriList.size()) {
        qsizetype end = uriList.indexOf('\n', at);
        if (end < 0)
            end = uriList.size();
        QByteArray line = uriList.mid(at, end - at).trimmed();
        // Some programs end the list with a null character.
        if (line.endsWith('\0'))
            line.chop(1);
        at = end + 1;
        if (!IsAddress(line))
            continue;
        const QUrl url = QUrl::fromEncoded(line);
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return std::nullopt;
}

QStringList DraggedItems::Files()
{
    QStringList paths;
    while (const std::optional<QString> path = NextFile())
        paths.append(*path);
    return paths;
}

int DraggedItems::CountFiles() const
{
    static const QByteArray FileScheme("file:");
    int files = 0;
    for (qsizetype from = at; from < uriList.size();) {
        qsizetype end = uriList.indexOf('\n', from);
        if (end < 0)
            end = uriList.size();
        while (from < end && std::isspace(static_cast<unsigned char>(uriList[from])))
            ++from;
        files += end - from >= FileScheme.size()
                 && QByteArrayView(uriList).sliced(from, FileScheme.size()).compare(FileScheme, Qt::CaseInsensitive) == 0;
        from = end + 1;
    }
    return files;
}

FileDrop::FileDrop(QWidget &target, std::function<bool(const QString &)> accepts, Checks checks)
    : QObject(&target), accepts(std::move(accepts)), checks(checks)
{
    target.setAcceptDrops(true);
    target.installEventFilter(this);
}

// Checking a file reads its header: the check stops at the first file taken,
// and names no file after it.
bool FileDrop::CarriesAcceptedFile(const QMimeData *data) const
{
    DraggedItems items = DraggedItems::Of(data);
    while (const std::optional<QString> path = items.NextFile())
        if (accepts(*path))
            return true;
    return false;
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
        DraggedItems items = DraggedItems::Of(drop->mimeData());
        if (checks == Checks::ByReceiver) {
            // Thousands of files are not even named here: the receiver does
            // it, away from the event loop.
            if (dragCarriesFiles) {
                drop->acceptProposedAction();
                emit DropItems(items);
            }
            return true;
        }
        QStringList paths = items.Files();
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

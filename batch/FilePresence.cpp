/*
 * Checks each path's presence on a JobThread and emits the answers on this object's thread; a
 * counter of looks silences the answers of a look that was stopped.
 */
#include "batch/FilePresence.h"

#include <QFileInfo>

bool FileExists(const QString &path)
{
    return QFileInfo::exists(path);
}

FilePresence::FilePresence(QObject *parent) : QObject(parent) {}

FilePresence::~FilePresence()
{
    Stop();
}

bool FilePresence::Start(const QStringList &paths, const Exists &exists)
{
    if (running)
        return false;
    running = true;
    thread.Run([this, paths, exists, look = ++looks] {
        QList<bool> present;
        present.reserve(paths.size());
        for (const QString &path : paths)
            present.append(!path.isEmpty() && exists(path));
        QMetaObject::invokeMethod(
            this,
            [this, look, paths, present] {
                if (look != looks)
                    return;
                running = false;
                emit Looked(paths, present);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void FilePresence::Stop()
{
    thread.Stop();
    // Raising looks makes an answer the stopped look already queued fail its look != looks test,
    // so Looked is not emitted for it.
    ++looks;
    running = false;
}

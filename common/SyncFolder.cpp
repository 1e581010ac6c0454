/*
 * Opens the folder read-only as a directory, fsyncs that descriptor and closes it.
 */
#include "common/SyncFolder.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

bool SyncFolder(const QString &folder)
{
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

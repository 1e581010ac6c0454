/*
 * Opened without O_DIRECTORY, so files and folders both open, then fsynced and closed.
 */
#include "common/SyncToDisk.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

bool SyncToDisk(const QString &path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

/*
 * Snapshots a path's device, inode, size and nanosecond modification time through stat, with
 * QFile::encodeName giving the bytes the system call expects.
 */
#include "platform/moviefiles/FileIdentity.h"

#include <QFile>

#include <sys/stat.h>

std::optional<FileIdentity> ReadFileIdentity(const QString &path)
{
    struct stat status{};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileIdentity{uint64_t(status.st_dev), uint64_t(status.st_ino), int64_t(status.st_size),
                        int64_t(status.st_mtim.tv_sec), int64_t(status.st_mtim.tv_nsec)};
}

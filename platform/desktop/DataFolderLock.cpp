#include "platform/desktop/DataFolderLock.h"

#include <QDir>

DataFolderLock::DataFolderLock(const QString &folder)
    : folder_(folder), lock_(QDir(folder).filePath(QStringLiteral(".lock")))
{
    // Held for the whole run: only the process named in the lock, gone or
    // replaced by another program, makes it stale, never its age.
    lock_.setStaleLockTime(0);
}

DataFolderLock::Result DataFolderLock::Take()
{
    if (lock_.tryLock(0))
        return Result::Taken;
    return lock_.error() == QLockFile::LockFailedError ? Result::HeldElsewhere : Result::Failed;
}

QString DataFolderLock::ErrorString() const
{
    switch (lock_.error()) {
    case QLockFile::PermissionError:
        return QStringLiteral("the folder cannot be written to");
    case QLockFile::LockFailedError:
        return QStringLiteral("another program holds it");
    default:
        return QStringLiteral("the lock file cannot be made");
    }
}

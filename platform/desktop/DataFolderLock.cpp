#include "platform/desktop/DataFolderLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <signal.h>
#include <unistd.h>

namespace {

// What a lock file says of the program that made it: its process id, the
// name of its executable, and the machine and boot it ran in.
struct LockHolder
{
    qint64 pid = 0;
    QByteArray program;
    QByteArray host;
    QByteArray machineId;
    QByteArray bootId;
};

bool ReadHolder(const QString &lockFile, LockHolder &holder)
{
    QFile file(lockFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    holder.pid = file.readLine().trimmed().toLongLong(&ok);
    for (QByteArray *field : {&holder.program, &holder.host, &holder.machineId, &holder.bootId})
        *field = file.readLine().trimmed();
    return ok && holder.pid > 0;
}

bool SameMachine(const LockHolder &holder)
{
    const QByteArray ours = QSysInfo::machineUniqueId();
    if (!holder.machineId.isEmpty() && !ours.isEmpty())
        return holder.machineId == ours;
    return holder.host.isEmpty() || holder.host == QSysInfo::machineHostName().toUtf8();
}

// A process id may be taken by another program after its holder ended; a
// process of another user whose program cannot be seen counts as running.
bool Runs(const LockHolder &holder)
{
    if (::kill(pid_t(holder.pid), 0) == -1 && errno == ESRCH)
        return false;
    QString running = QFileInfo(QStringLiteral("/proc/%1/exe").arg(holder.pid)).symLinkTarget();
    // A program whose file was replaced since it started still runs.
    if (running.endsWith(QLatin1String(" (deleted)")))
        running.chop(10);
    return running.isEmpty() || holder.program.isEmpty()
           || QFileInfo(running).fileName().toUtf8() == holder.program;
}

// The name of the user who owns a file or folder, or the number when the
// user has no name.
QString OwnerName(const QFileInfo &item)
{
    return item.owner().isEmpty() ? QString::number(item.ownerId()) : item.owner();
}

} // namespace

QString DataFolderLock::LockFile(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral(".lock"));
}

QString DataFolderLock::WhyUnreadable(const QString &folder)
{
    const QFileInfo lockFile(LockFile(folder));
    if (!lockFile.exists())
        return {};
    QFile file(lockFile.filePath());
    if (file.open(QIODevice::ReadOnly))
        return {};
    if (lockFile.ownerId() != ::geteuid())
        return QStringLiteral("it belongs to another user (%1)").arg(OwnerName(lockFile));
    return QStringLiteral("it cannot be read");
}

DataFolderLock::DataFolderLock(const QString &folder)
    : folder_(folder), lock_(LockFile(folder))
{
    // Held for the whole run: only the process named in the lock, gone or
    // replaced by another program, makes it stale, never its age.
    lock_.setStaleLockTime(0);
}

DataFolderLock::Result DataFolderLock::Take()
{
    holderGone_ = false;
    for (bool removed = false;; removed = true) {
        if (lock_.tryLock(0))
            return Result::Taken;
        if (lock_.error() != QLockFile::LockFailedError)
            return Result::Failed;
        if (!HolderIsGone())
            return Result::HeldElsewhere;
        if (removed)
            break;
        RemoveStaleLock();
    }
    // Still there: this user cannot remove it.
    holderGone_ = true;
    return Result::Failed;
}

void DataFolderLock::RemoveStaleLock()
{
    // The lock's own takeover opens the file for writing first, so it leaves
    // a stale lock of another user, which the folder may still let this user
    // remove. The same guard as the takeover's keeps two starts from removing
    // each other's fresh lock.
    QLockFile guard(lock_.fileName() + QStringLiteral(".rmlock"));
    if (guard.tryLock(0) && HolderIsGone())
        QFile::remove(lock_.fileName());
}

bool DataFolderLock::HolderIsGone()
{
    LockHolder holder;
    if (!ReadHolder(lock_.fileName(), holder) || !SameMachine(holder))
        return false;
    if (!holder.bootId.isEmpty() && holder.bootId != QSysInfo::bootUniqueId())
        return true;
    return !Runs(holder);
}

QString DataFolderLock::WhyNotRemovable() const
{
    const QFileInfo lockFile(lock_.fileName());
    const QFileInfo folder(folder_);
    const bool othersLock = lockFile.ownerId() != ::geteuid();
    if (othersLock && lockFile.ownerId() == folder.ownerId())
        return QStringLiteral("it and the data folder belong to another user (%1)").arg(OwnerName(lockFile));
    if (othersLock && folder.ownerId() == ::geteuid())
        return QStringLiteral("it belongs to another user (%1)").arg(OwnerName(lockFile));
    return WhyFolderNotWritable();
}

QString DataFolderLock::WhyFolderNotWritable() const
{
    const QFileInfo folder(folder_);
    if (folder.ownerId() != ::geteuid())
        return QStringLiteral("the data folder belongs to another user (%1)").arg(OwnerName(folder));
    return QStringLiteral("the data folder cannot be written to");
}

QString DataFolderLock::ErrorString() const
{
    if (holderGone_) {
        return QStringLiteral("The data folder is locked by a program that no longer runs, and its lock file "
                              "cannot be removed: ")
               + WhyNotRemovable() + QStringLiteral(". Nothing in the data folder was changed.");
    }
    switch (lock_.error()) {
    case QLockFile::PermissionError:
        return QStringLiteral("The data folder could not be locked: ") + WhyFolderNotWritable() + QStringLiteral(".");
    case QLockFile::LockFailedError:
        return QStringLiteral("The data folder could not be locked: another program holds it.");
    default:
        return QStringLiteral("The data folder could not be locked: the lock file cannot be made.");
    }
}

QString DataFolderLock::ErrorItem() const
{
    return holderGone_ ? lock_.fileName() : folder_;
}

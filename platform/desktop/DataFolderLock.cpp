#include "platform/desktop/DataFolderLock.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each turn of Take() meets a lock file that another start changed between
// two looks at it; a file that changes more often than this is refused.
constexpr int kTurns = 50;

// How long a removal waits for another start that removes at the same time.
constexpr int kGuardMilliseconds = 2000;

QString OwnerName(uid_t owner)
{
    if (const passwd *user = ::getpwuid(owner); user && user->pw_name && *user->pw_name)
        return QString::fromLocal8Bit(user->pw_name);
    return QString::number(owner);
}

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool Writable(const QByteArray &path)
{
    return ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0;
}

// Why the data folder does not let this user make or remove an item in it,
// to finish a sentence.
QString WhyFolderNotWritable(const QByteArray &folder)
{
    struct stat info {};
    if (::stat(folder.constData(), &info) == 0 && info.st_uid != ::geteuid())
        return QStringLiteral("the data folder belongs to another user (%1)").arg(OwnerName(info.st_uid));
    return QStringLiteral("the data folder cannot be written to");
}

// Why `item` in the data folder could not be removed (`error` is what the
// removal met), to finish a sentence. In a folder that this user may write
// to, only the owner of an item may remove it when the folder is sticky.
QString WhyNotRemovable(const QByteArray &folder, const struct stat &item, int error)
{
    if (error == ENOTEMPTY || error == EEXIST)
        return QStringLiteral("the folder is not empty");
    const uid_t self = ::geteuid();
    struct stat folderInfo {};
    const bool folderKnown = ::stat(folder.constData(), &folderInfo) == 0;
    if (!Writable(folder)) {
        if (item.st_uid != self && folderKnown && folderInfo.st_uid == item.st_uid)
            return QStringLiteral("it and the data folder belong to another user (%1)").arg(OwnerName(item.st_uid));
        return WhyFolderNotWritable(folder);
    }
    if (item.st_uid != self)
        return QStringLiteral("it belongs to another user (%1)").arg(OwnerName(item.st_uid));
    return SystemError(error);
}

QString KindOf(const struct stat &item)
{
    if (S_ISLNK(item.st_mode))
        return QStringLiteral("a symbolic link");
    if (S_ISDIR(item.st_mode))
        return QStringLiteral("a folder");
    return QStringLiteral("not a file");
}

bool SameItem(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `path` still names the file open as `descriptor`: another start
// may have removed or replaced it between the opening and the locking.
bool StillNames(const QByteArray &path, int descriptor)
{
    struct stat named {};
    struct stat open {};
    return ::lstat(path.constData(), &named) == 0 && ::fstat(descriptor, &open) == 0 && SameItem(named, open);
}

// Holds the data folder's own kernel lock for as long as it lives. Every
// removal of what stands in the lock file's place runs under it, so that two
// starts never remove each other's new lock file. Locking a regular lock file
// needs no such guard: its lock is checked against its name once it is held.
class RemovalGuard
{
public:
    explicit RemovalGuard(const QByteArray &folder)
        : descriptor_(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (descriptor_ < 0)
            return;
        for (int waited = 0; ::flock(descriptor_, LOCK_EX | LOCK_NB) != 0; waited += 10) {
            if (errno != EWOULDBLOCK || waited >= kGuardMilliseconds) {
                ::close(descriptor_);
                descriptor_ = -1;
                return;
            }
            QThread::msleep(10);
        }
    }
    ~RemovalGuard()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    RemovalGuard(const RemovalGuard &) = delete;
    RemovalGuard &operator=(const RemovalGuard &) = delete;

    bool Holds() const { return descriptor_ >= 0; }

private:
    int descriptor_;
};

const QString kNothingChanged = QStringLiteral(" Nothing in the data folder was changed.");

} // namespace

QString DataFolderLock::LockFile(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral(".lock"));
}

QString DataFolderLock::WhyUnreadable(const QString &folder)
{
    const QByteArray path = QFile::encodeName(LockFile(folder));
    struct stat item {};
    if (::lstat(path.constData(), &item) != 0 || !S_ISREG(item.st_mode))
        return {};
    const int descriptor = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor >= 0) {
        ::close(descriptor);
        return {};
    }
    if (item.st_uid != ::geteuid())
        return QStringLiteral("it belongs to another user (%1)").arg(OwnerName(item.st_uid));
    return QStringLiteral("its permissions do not let its owner read it");
}

DataFolderLock::DataFolderLock(const QString &folder)
    : folder_(folder), lockFile_(LockFile(folder))
{
}

DataFolderLock::~DataFolderLock()
{
    if (descriptor_ < 0)
        return;
    // Removed while still held: a start that opened it meanwhile finds it
    // held, and once it holds it, finds that the name no longer leads to it.
    const QByteArray path = QFile::encodeName(lockFile_);
    if (StillNames(path, descriptor_))
        ::unlink(path.constData());
    ::close(descriptor_);
}

DataFolderLock::Result DataFolderLock::Take()
{
    if (descriptor_ >= 0)
        return Result::Taken;
    error_.clear();
    errorItem_.clear();
    Result result = Result::Failed;
    for (int turn = 0; turn < kTurns; ++turn) {
        if (TryOnce(result) == Step::Done)
            return result;
    }
    return Fail(QStringLiteral("The data folder could not be locked: its lock file kept changing while it was "
                               "taken."),
                lockFile_);
}

DataFolderLock::Step DataFolderLock::TryOnce(Result &result)
{
    const QByteArray path = QFile::encodeName(lockFile_);
    struct stat item {};
    const bool exists = ::lstat(path.constData(), &item) == 0;
    if (exists && !S_ISREG(item.st_mode))
        return RemoveNonFile(result);

    // Not following a link, and not waiting on whatever may take the
    // file's place between the look above and the opening.
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int descriptor = ::open(path.constData(), O_RDWR | O_CREAT | flags, 0644);
    const bool writable = descriptor >= 0;
    if (!writable && exists && (errno == EACCES || errno == EPERM || errno == EROFS))
        descriptor = ::open(path.constData(), O_RDONLY | flags);
    if (descriptor >= 0)
        return Hold(descriptor, writable, result);

    const int error = errno;
    if (error == ENOENT || error == ELOOP || error == EISDIR || error == ENXIO)
        return Step::Again; // changed since the look above
    if (exists && (error == EACCES || error == EPERM)) {
        // Whether a program holds it cannot be told: the hand-over decides.
        result = Result::HeldElsewhere;
        return Step::Done;
    }
    if (!exists && (error == EACCES || error == EPERM || error == EROFS)) {
        result = Fail(QStringLiteral("The data folder could not be locked: ")
                          + WhyFolderNotWritable(QFile::encodeName(folder_)) + QStringLiteral("."),
                      folder_);
        return Step::Done;
    }
    result = Fail(QStringLiteral("The data folder could not be locked: its lock file cannot be opened (")
                      + SystemError(error) + QStringLiteral(")."),
                  lockFile_);
    return Step::Done;
}

DataFolderLock::Step DataFolderLock::Hold(int descriptor, bool writable, Result &result)
{
    const QByteArray path = QFile::encodeName(lockFile_);
    struct stat open {};
    if (::fstat(descriptor, &open) != 0 || !S_ISREG(open.st_mode)) {
        ::close(descriptor);
        return Step::Again;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(descriptor);
        if (error == EWOULDBLOCK) {
            result = Result::HeldElsewhere;
            return Step::Done;
        }
        result = Fail(QStringLiteral("The data folder could not be locked: its file system keeps no locks (")
                          + SystemError(error) + QStringLiteral(")."),
                      folder_);
        return Step::Done;
    }
    if (!StillNames(path, descriptor)) {
        ::close(descriptor);
        return Step::Again;
    }
    if (!writable) {
        // No program holds it, yet this user may not write it (another
        // user's, say): it makes way for a lock file of this user's, where
        // the folder lets this user remove it.
        const int removed = ::unlink(path.constData()) == 0 ? 0 : errno;
        ::close(descriptor);
        // Gone already: another start removed it first.
        if (removed == 0 || removed == ENOENT)
            return Step::Again;
        result = Fail(QStringLiteral("The data folder is locked by a program that no longer runs, and its lock file "
                                     "cannot be removed: ")
                          + WhyNotRemovable(QFile::encodeName(folder_), open, removed) + QStringLiteral(".")
                          + kNothingChanged,
                      lockFile_);
        return Step::Done;
    }
    // What the file says is for people only: the process that holds it.
    const QByteArray holder = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(descriptor, 0) != 0 || ::write(descriptor, holder.constData(), size_t(holder.size())) < 0) {
        // A full disk leaves the file empty, which changes nothing of the lock.
    }
    descriptor_ = descriptor;
    result = Result::Taken;
    return Step::Done;
}

DataFolderLock::Step DataFolderLock::RemoveNonFile(Result &result)
{
    const QByteArray folder = QFile::encodeName(folder_);
    const QByteArray path = QFile::encodeName(lockFile_);
    const RemovalGuard guard(folder);
    struct stat item {};
    if (!guard.Holds()) {
        if (::lstat(path.constData(), &item) != 0)
            return Step::Again;
        result = Fail(QStringLiteral("The data folder could not be locked: its lock file is ") + KindOf(item)
                          + QStringLiteral(", and the data folder cannot be read to remove it.") + kNothingChanged,
                      lockFile_);
        return Step::Done;
    }
    // Looked at again under the guard: another start may have removed it and
    // made its own lock file since.
    if (::lstat(path.constData(), &item) != 0 || S_ISREG(item.st_mode))
        return Step::Again;
    const int removed = (S_ISDIR(item.st_mode) ? ::rmdir(path.constData()) : ::unlink(path.constData())) == 0 ? 0
                                                                                                          : errno;
    if (removed == 0 || removed == ENOENT)
        return Step::Again;
    result = Fail(QStringLiteral("The data folder could not be locked: its lock file is ") + KindOf(item)
                      + QStringLiteral(", which cannot be removed: ") + WhyNotRemovable(folder, item, removed)
                      + QStringLiteral(".") + kNothingChanged,
                  lockFile_);
    return Step::Done;
}

DataFolderLock::Result DataFolderLock::Fail(const QString &error, const QString &item)
{
    error_ = error;
    errorItem_ = item;
    return Result::Failed;
}

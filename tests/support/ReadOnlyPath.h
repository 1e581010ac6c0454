#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

// Makes a file or folder read-only for whoever runs the tests, the
// superuser included, and gives it back as it was when it goes out of
// scope, whatever the test did in between: a failed check never leaves an
// undeletable file behind. The permissions bind an ordinary user; the
// superuser gets an immutable flag or, where the file system has none, a
// read-only bind mount of the path onto itself.
class ReadOnlyPath
{
public:
    explicit ReadOnlyPath(const QString &path) : path_(path), name_(QFile::encodeName(path))
    {
        permissions_ = QFile::permissions(path);
        QFile::setPermissions(path, permissions_ & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup
                                                      | QFile::WriteOther));
        if (Writable() && SetImmutable(true))
            immutable_ = true;
        if (Writable() && BindReadOnly())
            mounted_ = true;
    }

    ~ReadOnlyPath()
    {
        if (mounted_)
            ::umount2(name_.constData(), MNT_DETACH);
        if (immutable_)
            SetImmutable(false);
        QFile::setPermissions(path_, permissions_);
    }

    ReadOnlyPath(const ReadOnlyPath &) = delete;
    ReadOnlyPath &operator=(const ReadOnlyPath &) = delete;

    // False when this user may still write there: the caller skips.
    bool Holds() const { return !Writable(); }

private:
    bool Writable() const { return ::access(name_.constData(), W_OK) == 0; }

    bool SetImmutable(bool on) const
    {
        const int descriptor = ::open(name_.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(descriptor);
        return done;
    }

    bool BindReadOnly() const
    {
        if (::mount(name_.constData(), name_.constData(), nullptr, MS_BIND, nullptr) != 0)
            return false;
        if (::mount(nullptr, name_.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0)
            return true;
        ::umount2(name_.constData(), MNT_DETACH);
        return false;
    }

    QString path_;
    QByteArray name_;
    QFile::Permissions permissions_;
    bool immutable_ = false;
    bool mounted_ = false;
};

#pragma once

#include <QString>

// A lock file in a data folder, held by the one program that works on the
// folder for as long as it runs. The lock is the kernel's (flock) on the
// open file, not what the file holds: a program that ends in any way, a
// crash or a kill included, holds nothing any more, and whatever it left in
// the file, or in the file's place, is taken over by the next start.
class DataFolderLock
{
public:
    enum class Result { Taken, HeldElsewhere, Failed };

    explicit DataFolderLock(const QString &folder);
    // Removes the lock file, then lets the lock go.
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock &) = delete;
    DataFolderLock &operator=(const DataFolderLock &) = delete;

    // Tries once, without waiting. A lock held elsewhere leaves the folder as
    // it was: nothing in it is made or changed. So does a lock file that this
    // user cannot open, which tells nothing of whether a program holds it
    // (WhyUnreadable says why). A lock that no program holds but that this
    // user cannot take over is a failure.
    Result Take();
    QString Folder() const { return folder_; }
    // After Take() failed: why, as a sentence for the user, and the file or
    // folder that it is about.
    QString ErrorString() const { return error_; }
    QString ErrorItem() const { return errorItem_; }
    // Why the lock file of `folder` cannot be opened by this user, to finish
    // a sentence; empty when it can be or is not there.
    static QString WhyUnreadable(const QString &folder);
    static QString LockFile(const QString &folder);

private:
    enum class Step { Done, Again };
    Step TryOnce(Result &result);
    // Removes what stands in the lock file's place that is no file (a link, a
    // folder), which no program can hold as its lock.
    Step RemoveNonFile(Result &result);
    // Holds the lock on the open file `descriptor`, opened read-only when
    // `writable` is false.
    Step Hold(int descriptor, bool writable, Result &result);
    Result Fail(const QString &error, const QString &item);

    QString folder_;
    QString lockFile_;
    int descriptor_ = -1;
    QString error_;
    QString errorItem_;
};

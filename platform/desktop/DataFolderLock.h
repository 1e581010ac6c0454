#pragma once

#include <QLockFile>
#include <QString>

// A lock file in a data folder, held by the one program that works on the
// folder for as long as it runs. A lock left by a program that ended without
// releasing it (a crash, a kill) is taken over; a lock whose program still
// runs is never taken, however old it is.
class DataFolderLock
{
public:
    enum class Result { Taken, HeldElsewhere, Failed };

    explicit DataFolderLock(const QString &folder);

    // Tries once, without waiting. A lock held elsewhere leaves the folder as
    // it was: nothing in it is made or changed. A lock left by a program that
    // no longer runs, which this user cannot remove, is a failure, not a
    // lock held elsewhere.
    Result Take();
    QString Folder() const { return folder_; }
    // After Take() failed: why, as a sentence for the user, and the file or
    // folder that it is about.
    QString ErrorString() const;
    QString ErrorItem() const;
    // Why the lock file of `folder` cannot be read by this user, to finish a
    // sentence; empty when it can be read or is not there. Such a lock names
    // no program, so whether one runs cannot be told.
    static QString WhyUnreadable(const QString &folder);
    static QString LockFile(const QString &folder);

private:
    // Whether the lock file names a program of this machine that no longer
    // runs; a lock that cannot be read names none.
    bool HolderIsGone();
    void RemoveStaleLock();
    // Why this user cannot remove the lock file, to finish a sentence.
    QString WhyNotRemovable() const;
    QString WhyFolderNotWritable() const;

    QString folder_;
    QLockFile lock_;
    bool holderGone_ = false;
};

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
    // it was: nothing in it is made or changed.
    Result Take();
    QString Folder() const { return folder_; }
    // Why the lock could not be made, after Take() failed.
    QString ErrorString() const;

private:
    QString folder_;
    QLockFile lock_;
};

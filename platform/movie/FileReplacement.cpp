/*
 * Writes a new file under a temporary name beside its target, then puts it on the disk and renames
 * it over the target, so the target is either left as it was or replaced whole.
 */
#include "platform/movie/FileReplacement.h"

#include "platform/movie/MovieError.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

// The temporary name lies in the target's folder, so the rename in Commit stays within one file
// system.
FileReplacement::FileReplacement(const QString &target, const QString &temporaryPrefix, std::string subject)
    : target_(target),
      temporary_(QFileInfo(target).absoluteDir().filePath(temporaryPrefix + QStringLiteral("-XXXXXX"))),
      subject_(std::move(subject))
{
    if (!temporary_.open())
        throw MovieError(subject_ + " cannot be created in its folder (" + temporary_.errorString().toStdString() + ")");
}

void FileReplacement::Commit()
{
    // errno is read right after flush or fsync fails, so a full disk gets its own message.
    if (!temporary_.flush() || ::fsync(temporary_.handle()) != 0)
        throw MovieError(errno == ENOSPC ? "the disk is full" : subject_ + " cannot be written to the disk");
    temporary_.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (std::rename(QFile::encodeName(temporary_.fileName()).constData(), QFile::encodeName(target_).constData()) != 0)
        throw MovieError(subject_ + " cannot be put in place (" + std::strerror(errno) + ")");
    // Removal is turned off only once the rename has succeeded; a commit that throws leaves the
    // temporary file to be removed when the replacement is dropped.
    temporary_.setAutoRemove(false);
}

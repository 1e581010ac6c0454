#pragma once

#include <QString>
#include <QTemporaryFile>

#include <string>

// A new file written under a temporary name in the folder of the file it is
// to replace, which takes that file's place whole once Commit has put it on
// the disk. Until then the target is as it was; a replacement dropped
// uncommitted removes its temporary file.
class FileReplacement
{
public:
    // `subject` names the new file in messages ("the copy"). Throws
    // MovieError when the temporary file cannot be created.
    FileReplacement(const QString &target, const QString &temporaryPrefix, std::string subject);

    QTemporaryFile &File() { return temporary_; }

    // Flushes the file to the disk, makes it readable by all, and renames it
    // over the target. Throws MovieError saying why it cannot.
    void Commit();

private:
    QString target_;
    QTemporaryFile temporary_;
    std::string subject_;
};

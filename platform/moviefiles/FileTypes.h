#pragma once

#include <QList>
#include <QString>

// A file type: its media-type name, its extensions (each with its ".", joined
// by ";"), and the classic four-character file type and creator codes.
struct FileType
{
    QString name;
    QString extensions;
    QString macType;
    QString macCreator;

    QStringList ExtensionList() const;
};

// The file types the program defines, in their order of definition. Drop
// targets accept the six movie types of Accepted().
namespace FileTypes {

inline const FileType SpecialAny{"special/any", "????", "????", ""};
inline const FileType SpecialFolder{"special/folder", "", "fold", "MACS"};
inline const FileType Video3gpp{"video/3gpp", ".3gp;.3gpp", "3gpp", "TVOD"};
inline const FileType Video3gpp2{"video/3gpp2", ".3g2;.3gp2", "3gp2", "TVOD"};
inline const FileType VideoAvi{"video/avi", ".avi;.vfw", "VfW ", "TVOD"};
inline const FileType VideoMp4{"video/mp4", ".mp4", "mpg4", "TVOD"};
inline const FileType VideoMpeg{"video/mpeg", ".mpe;.mpeg;.mpg;.m1s;.m1v;.m1a;.m75;.m15;.mp2;.mpm;.mpv;.mpa", "MPEG",
                                "TVOD"};
inline const FileType VideoQuicktime{"video/quicktime", ".moov;.mov;.qt;.mqv", "MooV", "TVOD"};
inline const FileType VideoXDv{"video/x-dv", ".dv;.dif", "dvc!", "TVOD"};
inline const FileType VideoXM4v{"video/x-m4v", ".m4v", "M4V ", "hook"};
inline const FileType VideoXMpeg{"video/x-mpeg", ".mpeg;.mpg;.m1s;.m1v;.m1a;.m75;.m15;.mp2;.mpm;.mpv;.mpa", "MPEG",
                                 "TVOD"};

const QList<FileType> &All();
const QList<FileType> &Accepted();

// Whether a dropped file belongs to an accepted type: it is a file (not a
// folder) whose extension is one of the accepted types', and whose content,
// as the MIME database reads it, is not some other kind of file. Content the
// database cannot place, and MPEG-4 content whatever its brand, is left to
// the movie checks after the drop.
bool IsAccepted(const QString &path);

} // namespace FileTypes

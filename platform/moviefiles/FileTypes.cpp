#include "platform/moviefiles/FileTypes.h"

#include <QFileInfo>
#include <QMimeDatabase>

QStringList FileType::ExtensionList() const
{
    return extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

namespace FileTypes {

const QList<FileType> &All()
{
    static const QList<FileType> all{SpecialAny, SpecialFolder, Video3gpp, Video3gpp2, VideoAvi,  VideoMp4,
                                     VideoMpeg,  VideoQuicktime, VideoXDv, VideoXM4v, VideoXMpeg};
    return all;
}

const QList<FileType> &Accepted()
{
    static const QList<FileType> accepted{Video3gpp, Video3gpp2, VideoMp4, VideoQuicktime, VideoXDv, VideoXM4v};
    return accepted;
}

namespace {

bool IsAcceptedExtension(const QString &extension)
{
    for (const FileType &type : Accepted())
        if (type.ExtensionList().contains(extension, Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

bool IsAccepted(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile() || !IsAcceptedExtension(QLatin1Char('.') + file.suffix()))
        return false;

    // The name alone would let an AVI or a text file renamed ".mov" through.
    const QMimeType content = QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchContent);
    if (content.isDefault())
        return true;
    // An MPEG-4 file's brand names what it mostly holds, not its kind: one
    // branded as sound ('M4A ', 'M4B ') may hold a picture too, which the
    // movie checks look for.
    if (content.inherits(QStringLiteral("audio/mp4")))
        return true;
    for (const QString &suffix : content.suffixes())
        if (IsAcceptedExtension(QLatin1Char('.') + suffix))
            return true;
    return false;
}

} // namespace FileTypes

/*
 * Names a track's media type for scripts and for the track editor from one table, searched in
 * order, after reversing the four characters the track gives; the reported name matches case
 * exactly, the listed one ignores case.
 */
#include "platform/movie/TrackKinds.h"

#include <algorithm>

namespace {

struct TrackKind
{
    const char *mediaType;
    const char *reported;
    const char *listed; // nullptr: listed as "Unknown"
};

constexpr TrackKind Kinds[] = {
    {"vide", "video", "Video"},
    {"soun", "sound", "Audio"},
    {"text", "text", "Text"},
    {"tmcd", "timecode", nullptr},
    {"sbtl", "subtitle", nullptr},
    {"subt", "subtitle", nullptr},
    {"clcp", "closed caption", nullptr},
    {"subp", "subpicture", nullptr},
    {"hint", "hint", nullptr},
    {"meta", "metadata", nullptr},
    {"sprt", "sprite", nullptr},
    {"musi", "music", nullptr},
};

QString Reversed(QString text)
{
    std::reverse(text.begin(), text.end());
    return text;
}

const TrackKind *KindOf(const QString &mediaType, Qt::CaseSensitivity sensitivity)
{
    for (const TrackKind &kind : Kinds) {
        if (mediaType.compare(QLatin1String(kind.mediaType), sensitivity) == 0)
            return &kind;
    }
    return nullptr;
}

} // namespace

QString ReportedTrackKind(const QString &reversedMediaType)
{
    const QString type = Reversed(reversedMediaType);
    const TrackKind *kind = KindOf(type, Qt::CaseSensitive);
    // An unknown type comes back as its reversed characters with surrounding spaces trimmed.
    return kind ? QString::fromLatin1(kind->reported) : type.trimmed();
}

QString ListedTrackKind(const QString &reversedMediaType)
{
    // Trimming comes before reversing, so padded input still matches: "ediv" lists as "Video",
    // while "dcmt" finds timecode but has no listed name and gives "Unknown".
    const TrackKind *kind = KindOf(Reversed(reversedMediaType.trimmed()), Qt::CaseInsensitive);
    return kind && kind->listed ? QString::fromLatin1(kind->listed) : QStringLiteral("Unknown");
}

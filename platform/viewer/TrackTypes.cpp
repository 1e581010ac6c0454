#include "platform/viewer/TrackTypes.h"

#include "platform/movie/EditableMovie.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

QString TrackTypeName(const QString &reversedMediaType)
{
    static const QHash<QString, QString> kNames = {
        {"vide", "video"},         {"soun", "sound"},     {"text", "text"},     {"tmcd", "timecode"},
        {"sbtl", "subtitle"},      {"subt", "subtitle"},  {"clcp", "closed caption"},
        {"subp", "subpicture"},    {"hint", "hint"},      {"meta", "metadata"}, {"sprt", "sprite"},
        {"musi", "music"},
    };
    QString type = reversedMediaType;
    std::reverse(type.begin(), type.end());
    return kNames.value(type, type.trimmed());
}

QString TrackTypeList(const EditableMovie &movie)
{
    QStringList types;
    for (int number = 1; number <= movie.TrackCount(); ++number)
        types << TrackTypeName(movie.Track(number).mediaType);
    return types.join(',');
}

/*
 * Lists the movie's track kinds by walking tracks 1 to TrackCount in order; a movie with no tracks
 * gives an empty text.
 */
#include "platform/viewer/TrackTypes.h"

#include "platform/movie/EditableMovie.h"
#include "platform/movie/TrackKinds.h"

#include <QStringList>

QString TrackTypeList(const EditableMovie &movie)
{
    QStringList types;
    for (int number = 1; number <= movie.TrackCount(); ++number)
        types << ReportedTrackKind(movie.Track(number).mediaType);
    return types.join(',');
}

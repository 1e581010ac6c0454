/*
 * Records a listed movie's file identity and tracks, and compares two such records.
 */
#include "tracks/ListedMovie.h"

#include "platform/movie/EditableMovie.h"

ListedMovie::ListedMovie(const QString &path, const EditableMovie &movie) : file_(ReadFileIdentity(path))
{
    for (int number = 1; number <= movie.TrackCount(); ++number) {
        const MovieTrack track = movie.Track(number);
        tracks_.push_back({track.id, track.mediaType, track.enabled, track.duration});
    }
}

bool ListedMovie::operator==(const ListedMovie &other) const
{
    // A default record has no identity, so it equals nothing, itself included.
    return file_ && file_ == other.file_ && tracks_ == other.tracks_;
}

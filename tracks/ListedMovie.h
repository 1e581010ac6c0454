#pragma once

#include "platform/moviefiles/FileIdentity.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class EditableMovie;

// What the track list showed of a movie: the file it was read from, and each
// track's ID, media type, enabled state and duration in track order. An edit
// chosen by its row acts on the track that row showed only while the file
// still reads so: a track removed, added or moved, or another file put in
// the movie's place, all make a different picture.
class ListedMovie
{
public:
    // Nothing listed: equal to no movie.
    ListedMovie() = default;
    // The picture of `movie`, just read from the file at `path`.
    ListedMovie(const QString &path, const EditableMovie &movie);

    bool operator==(const ListedMovie &other) const { return file_ && file_ == other.file_ && tracks_ == other.tracks_; }

private:
    struct Track
    {
        uint32_t id = 0;
        QString mediaType;
        bool enabled = false;
        double duration = 0;
        bool operator==(const Track &) const = default;
    };

    std::optional<FileIdentity> file_;
    std::vector<Track> tracks_;
};

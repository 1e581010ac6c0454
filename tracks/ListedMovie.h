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
    // Nothing listed: no movie reads as it.
    ListedMovie() = default;
    // The picture of `movie`, just read from the file at `path`.
    ListedMovie(const QString &path, const EditableMovie &movie);

    // Whether both pictures show the same file with the same tracks; a file
    // whose identity could not be read never does.
    bool operator==(const ListedMovie &other) const;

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

#pragma once

#include "platform/movie/MovieEdit.h"
#include "platform/movie/TextTrackProperties.h"

#include <QSize>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class MovieFileWriter;

// One track as the track list shows it.
struct MovieTrack
{
    uint32_t id = 0; // the track header's ID, which no other track of the movie has
    // The media type with its four characters reversed: "ediv" for video,
    // "nuos" for sound, "txet" for text.
    QString mediaType;
    bool enabled = false;
    double duration = 0; // seconds
    int layer = 0;       // lower is nearer the viewer
    bool isText = false; // a text track, QuickTime or 3GPP, whose properties can be read and set
    // Where the track's box lands in the movie: its display size (the track
    // header's width and height) through its matrix.
    QSizeF size;
    TrackMatrix matrix;
};

// A movie file opened for reading and editing. Opening reads the header only,
// never the media, so a movie of any length opens at once. Edits are kept in
// memory until Save writes them into the file in place.
//
// Every operation that can fail returns false (or nothing) and leaves a
// message for the user in ErrorString(); the file is then untouched.
class EditableMovie
{
public:
    EditableMovie();
    ~EditableMovie();
    EditableMovie(EditableMovie &&) noexcept;
    EditableMovie &operator=(EditableMovie &&) noexcept;

    bool Open(const QString &path);
    QString Path() const;
    QString ErrorString() const;

    // The picture size as the bounds of the enabled visual tracks through
    // their matrices; 0 x 0 for a movie without picture.
    QSize PictureSize() const;
    double Duration() const; // seconds
    int TrackCount() const;
    // Tracks count from 1 in file order; an empty track for a bad number.
    MovieTrack Track(int number) const;

    // Whether the file can be changed in place; ErrorString() says why not.
    bool CanEditInPlace();

    // Checks the edit against the movie, then makes it; false when it cannot
    // be made, and nothing changes. Each edit of MovieEdit.h is applied here.
    bool Apply(const MovieEdit &edit);
    // The same edits by name.
    bool AddTextTrack(const QString &text, const TextTrackProperties &properties);
    bool SetTextProperties(int number, const TextTrackProperties &properties);
    bool SetLayer(int number, int layer);
    bool DeleteTrack(int number);

    // The stored properties of a text track.
    std::optional<TextTrackProperties> TextProperties(int number);

    // Writes every edit into the file in place, then reads it anew. Without
    // edits it writes nothing. A save that fails leaves the file as it was;
    // when even that fails, ErrorString() says what the file holds.
    bool Save();
    // The same through a given writer (tests make its steps fail).
    bool Save(MovieFileWriter &writer);

private:
    struct State;
    bool Fail(const QString &action, const std::string &reason);
    bool Editable(const QString &action);
    std::unique_ptr<State> state_;
};

// Properties for a new text track on a movie of the given picture size: the
// whole width, 60 pixels high at the bottom, white 12-point text on black.
TextTrackProperties DefaultTextTrackProperties(QSize pictureSize);

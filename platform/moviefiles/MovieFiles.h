#pragma once

#include "platform/movie/EditableMovie.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the windows that list dropped movies share: which files they take and
// how they show a movie's length.

// The extension of a file's name: the text after its last ".", empty when the
// name holds no "." (or ends in one). Only the name counts, not its folders.
QString GetExtension(const QString &path);

// The eight extensions a listed movie must have, compared ignoring case.
const QStringList &MovieExtensions();
bool IsMovieExtension(const QString &extension);

// The movie file check: the file's extension is one of MovieExtensions, and it
// opens as a movie whose picture is wider than 0 and higher than 0, with a
// length that can be read. Gives the movie opened for reading, or nothing for
// a file to pass over. Reads the file's header only, never its media.
std::optional<EditableMovie> OpenListableMovie(const QString &path);
// The same check without the picture, for a list of the movie's tracks, which
// a movie of sound alone has too. `why`, when given, is told why a file is
// refused, as a message naming it.
std::optional<EditableMovie> OpenMovieWithLength(const QString &path, QString *why = nullptr);

// A length in seconds as hh:mm:ss, fractions of a second cut off; empty for a
// day or more (and for a length that is no length at all).
QString FormatDuration(double seconds);

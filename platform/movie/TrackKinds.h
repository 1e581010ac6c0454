#pragma once

#include <QString>

// The names of a track's media type, as a movie track gives it (its four
// characters reversed, "ediv" for video): the name the player reports for a
// script ("video", "sound", "text", ...; an unknown type as its four
// characters) and the name the track editor lists ("Video", "Audio", "Text";
// any other type "Unknown").
QString ReportedTrackKind(const QString &reversedMediaType);
QString ListedTrackKind(const QString &reversedMediaType);

#pragma once

#include <QString>

class EditableMovie;

// The name of a media type as the player reports it: "video", "sound",
// "text", "timecode" and so on; an unknown type as its four characters.
QString TrackTypeName(const QString &reversedMediaType);

// The movie's track types in track order, separated by ",".
QString TrackTypeList(const EditableMovie &movie);

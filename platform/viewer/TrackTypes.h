#pragma once

#include <QString>

class EditableMovie;

// The movie's track types in track order, as the player reports them
// ("video", "sound", "text", ...), separated by ",".
QString TrackTypeList(const EditableMovie &movie);

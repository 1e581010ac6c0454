#pragma once

#include "platform/movie/TextTrackProperties.h"

#include <string>
#include <variant>

// The edits a movie can be given, each a value. Track numbers count from 1
// in file order.

// A text track holding the text for the whole movie (QuickTime text in a
// QuickTime movie, 3GPP timed text in an MPEG-4 family file), placed after
// the last track.
struct AddTextTrackEdit
{
    std::string utf8Text;
    TextTrackProperties properties;
};

// Restyles a text track in the layout it has; a null text keeps the text it
// holds.
struct SetTextPropertiesEdit
{
    int track = 0;
    TextTrackProperties properties;
};

struct SetLayerEdit
{
    int track = 0;
    int layer = 0; // -32768 to 32767
};

enum class TrackTurn { FlipHorizontally, FlipVertically, RotateLeft, RotateRight, Rotate };

// Turns or mirrors a text track around the centre of its box.
struct TurnTrackEdit
{
    int track = 0;
    TrackTurn turn = TrackTurn::Rotate;
    double degrees = 0; // for TrackTurn::Rotate, clockwise
};

// Removes the track and every reference to it.
struct DeleteTrackEdit
{
    int track = 0;
};

using MovieEdit = std::variant<AddTextTrackEdit, SetTextPropertiesEdit, SetLayerEdit, TurnTrackEdit, DeleteTrackEdit>;

// What the edit does to the movie, as a message says it: "\"x.mov\" cannot be <this>".
const char *EditAction(const MovieEdit &edit);

#pragma once

#include <QList>
#include <QString>

class Window1;

// The flips and rotations of a text track that the style editor asks for.
// Routine n is the hidden button TrackButton<n>: 1 flips the track
// horizontally ("Flip H"), 2 vertically ("Flip V"), 3 rotates it left
// ("Rotate L"), 4 right ("Rotate R"), 5 by the angle of ValueFieldA13
// ("Rotate Angle").

// What "Rotate Angle" asks of the angle field before it runs.
enum class AngleRule {
    Number,  // Apply: an empty or non-numeric angle passes the routine over
    AnyText, // the batch run: the angle is sent whatever it holds
};

// The routines whose boxes are checked, in the order they run: every checked
// one, "Rotate Angle" as `rule` says.
QList<int> CheckedTransforms(const Window1 &window, AngleRule rule = AngleRule::Number);

// Runs routine n's script on that text track of the viewer's front movie.
void RunTransform(int routine, qint32 track, const Window1 &window);

// Binds TrackButton1 to TrackButton5 to their routines on the preview's text
// track, NthTrack, read when the button is pushed.
void AttachTrackTransforms(Window1 &window);

#pragma once

#include <QObject>

class Window1;

// Apply stamps the edited style onto the preview's text track: QTText with
// TextTrackSettings built from the editor, then the checked flips and
// rotations through their routines TrackButton1 to TrackButton5, in that
// order. The four menu commands that flip and turn the track push the same
// routines; the menu bar has no items of their names, so nothing invokes them.
class Apply : public QObject
{
    Q_OBJECT

public:
    explicit Apply(Window1 &window);

    void ApplyButtonA1_Action();
    bool _TrackFlipH_Action();
    bool _TrackFlipV_Action();
    bool _TrackRL_Action();
    bool _TrackRR_Action();

private:
    bool PushRoutine(int routine);

    Window1 &window;
};

// Gives the main window Apply, its transform routines and the four menu
// commands, bound by name. The handler object is a child of the window named
// "Apply".
void AttachApply(Window1 &window);

#pragma once

#include "presets/ValidatedDialog.h"

#include <QPointer>

class QLineEdit;
class Window1;

// The track rotation dialog: turns the preview's text track by the angle
// typed in degrees. "Update" is enabled only for a number v with
// 0 < v <= 360; it runs QTTextR3 with the main window's NthTrack and the
// angle without its end blanks, then closes the dialog.
class Window1a : public ValidatedDialog
{
    Q_OBJECT

public:
    // The open dialog, or a new one over the main window, shown at once.
    static Window1a &Shared(Window1 &window);
    static Window1a *Instance() { return instance; }

    QLineEdit &TextField1() const { return *angle; }

private:
    explicit Window1a(Window1 &window);
    bool InputValid() const override;
    bool Accept() override;

    Window1 &window;
    QLineEdit *angle = nullptr;

    static QPointer<Window1a> instance;
};

// Binds the main window's menu command "TrackRA" by the item's name.
void BindTrackRotation(Window1 &window);

// The main window's menu command "TrackRA": shows the track rotation dialog
// and reports the command as not handled. The menu bar has no item of that
// name, so only code runs it.
bool _TrackRA_Action(Window1 &window);

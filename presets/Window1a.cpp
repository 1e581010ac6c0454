/*
 * Builds the track rotation dialog from its control table and binds the angle field and the shared
 * OK and Cancel frame. On OK it sends the trimmed angle and the main window's NthTrack to
 * QTTextR3. The menu command TrackRA opens it through Shared, which reuses a dialog that is
 * already open.
 */
#include "presets/Window1a.h"

#include "common/LeadingNumber.h"
#include "mainwindow/Window1.h"
#include "player/ScriptItems.h"
#include "shell/Dialogs.h"
#include "shell/MenuBar1.h"
#include "widgets/WindowBuilder.h"

#include <QLineEdit>

namespace {

// OK starts disabled; the 500 ms timer enables it only once InputValid passes.
const ControlRecord Members[] = {
    {ControlKind::PushButton, "OkayButton1", OnContent, 169, 115, 76, 20, "Update", "", 12, Disabled},
    {ControlKind::PushButton, "CancelButton1", OnContent, 75, 115, 76, 20, "Cancel", "", 12},
    Timer("Timer1", 500),
    {ControlKind::GroupBox, "GroupBox1", OnContent, 20, 20, 280, 75, "Track rotation", "", 12},
    {ControlKind::TextField, "TextField1", "GroupBox1", 110, 55, 40, 22, "", "", 12},
    {ControlKind::Label, "StaticText1", "GroupBox1", 157, 55, 80, 22, "degrees", "", 12},
};

} // namespace

QPointer<Window1a> Window1a::instance;

Window1a &Window1a::Shared(Window1 &window)
{
    return OpenOnce(instance, [&] { return new Window1a(window); });
}

Window1a::Window1a(Window1 &window) : window(window)
{
    setObjectName(QStringLiteral("Window1a"));
    QWidget &content = SetUpDialog(*this, {320, 155}, QStringLiteral(": Creating a new text frame"), &window);
    BuildControls(content, Members);
    BindControl(content, angle, "TextField1");
    SetTabStops(content, {"TextField1"});
    BindFrame(content);
}

bool Window1a::InputValid() const
{
    const QString text = angle->text();
    if (!IsNumber(text))
        return false;
    // "90" gives 90 and passes; "0" and "400" fall outside 0 < v <= 360; text that IsNumber
    // rejects fails before any parse.
    const double value = LeadingNumber(text.trimmed());
    return value > 0 && value <= 360;
}

bool Window1a::Accept()
{
    // NthTrack is read when OK is pressed, so if it changed while the dialog was open, the new
    // track is the one turned.
    QTTextR3({QString::number(window.NthTrack), angle->text().trimmed()});
    return true;
}

bool _TrackRA_Action(Window1 &window)
{
    Window1a::Shared(window);
    return false;
}

void BindTrackRotation(Window1 &window)
{
    MenuBar1::Shared().Bind(QStringLiteral("TrackRA"), &window, [&window] { _TrackRA_Action(window); });
}

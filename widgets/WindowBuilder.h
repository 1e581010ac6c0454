#pragma once

// The one way a window builds its controls. A window lists its members in a
// table, in creation order (a parent before the controls inside it), each
// placed in the window's content coordinates, also inside a group box or on
// a tab page, with its text size in pixels; then it builds the table into a
// content area of a fixed size, binds each member it uses to its control
// once, and connects the handlers through the members:
//
//   namespace {
//   const ControlRecord Members[] = {
//       {ControlKind::Label, "StaticText1", OnContent, 20, 20, 80, 22, "Name:", "", 12},
//       {ControlKind::TextField, "NameField1", OnContent, 100, 20, 200, 22, "", "", 12},
//       {ControlKind::PushButton, "OKButton1", OnContent, 224, 60, 76, 20, "OK", "", 12},
//   };
//   }
//
//   Window2::Window2()
//   {
//       QWidget &content = SetUpContent(*this, {320, 100});
//       BuildControls(content, Members);
//       SetTabStops(content, {"NameField1"});
//       BIND_CONTROL(content, NameField1);
//       BIND_CONTROL(content, OKButton1);
//       connect(OKButton1, &QPushButton::clicked, ...);
//   }
//
// Binding is the one way the code reaches a control: a name that is wrong in
// the table or in the code stops the program as the window is built.
//
// A dialog over the main window also calls SetUpDialog (shell/Dialogs.h),
// which titles, places and makes it modal and gives it the shared menus.

#include <QMainWindow>
#include <QPoint>
#include <QSize>
#include <QString>

#include <initializer_list>
#include <span>

class QLineEdit;

enum class ControlKind {
    Label,
    Link,         // a LinkLabel
    PushButton,
    BevelButton,  // a push button showing its picture
    TabPanel,     // the captions of its pages in the text, separated by tabs
    TextField,
    NumberField,  // a whole number with arrows that step it
    ListBox,      // its column headings in the text, separated by tabs
    Canvas,       // draws its picture
    GroupBox,
    CheckBox,
    PopupMenu,    // its rows in the text, separated by tabs
    UpDownArrows,
    ProgressBar,
    Placeholder,  // an empty control that only holds a place
    Timer,        // a repeating timer, running from its creation
};

// Where a control lies: on the content area itself, on a page of the tab
// panel built last, or inside the control of that name.
constexpr const char *OnContent = "";
constexpr const char *OnPage1 = "#1";
constexpr const char *OnPage2 = "#2";

// One member of a window.
struct ControlRecord
{
    ControlKind kind;
    const char *name;
    const char *parent;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    const char *text = "";
    const char *help = "";
    int textSize = 0; // in pixels; 0: the toolkit's default size, not the parent's
    bool enabled = true;
    bool visible = true;
    const char *picture = ""; // a file of the resources folder
    int period = 0;           // a timer's period in ms
};

constexpr ControlRecord Timer(const char *name, int period)
{
    return {ControlKind::Timer, name, OnContent, 0, 0, 0, 0, "", "", 0, true, true, "", period};
}

constexpr bool Invisible = false;
constexpr bool Disabled = false;

// Gives the window a content area of that size below its menu bar and
// toolbars, which the window cannot be resized away from.
QWidget &SetUpContent(QMainWindow &window, QSize contentSize);

// Makes the table's members in order inside the content area.
void BuildControls(QWidget &content, std::span<const ControlRecord> members);

// Stops the program: the window's table has no control of that kind and
// name. A wrong name is a fault in the program, found as the window is built
// rather than on the one path that uses the control.
[[noreturn]] void MissingControl(const char *kind, const char *name);

// Sets a window's member to its named control, of the member's kind, or
// stops the program when there is none.
template <class Control>
void BindControl(const QWidget &content, Control *&member, const char *name)
{
    member = content.window()->findChild<Control *>(QString::fromLatin1(name));
    if (member == nullptr)
        MissingControl(Control::staticMetaObject.className(), name);
}

// Binds a member to the control that bears the member's own name, so that
// the two cannot drift apart.
#define BIND_CONTROL(content, member) BindControl(content, member, #member)

// Only the named text fields are Tab stops, in that order. Other text fields
// and lists take the focus only by a click; no other control takes it.
void SetTabStops(QWidget &content, std::initializer_list<const char *> names);

// Sets a control's text size in pixels, so that captions fit their controls
// whatever the screen's resolution.
void SetTextSize(QWidget &control, int pixels);

// A text field reads black on white also while it is disabled.
void ShowBlackOnWhiteWhenDisabled(QLineEdit &field);

// Places a window with its content's top edge 56 pixels above the owner's,
// centred on the owner horizontally (a half pixel dropped).
void PlaceAboveOwner(QWidget &window, const QWidget &owner);

#pragma once

#include <QFileInfo>
#include <QMainWindow>

// The main window. Its content area, 760 x 580, holds the tab panel with the
// pages "Create/Edit" and "Save/Export", the window's own controls, and hidden
// members that carry state and routines shared by the rest of the program:
// hidden text fields used as variables (their text is the value; "" means
// unset) and hidden push buttons used as routines. Every control is reached
// by its name.
class Window1 : public QMainWindow
{
    Q_OBJECT

public:
    // The program's one main window, created and shown on first use.
    static Window1 &Instance();

    // A window of its own, for code that must not share the program's one.
    Window1();

    // The control of that name, wherever it lies in the window.
    template <class Control>
    Control *Find(const QString &name) const
    {
        return findChild<Control *>(name);
    }

    // Runs a hidden routine at once, by its button's name, whether the button
    // is invisible or outside the window. False when no button has that name.
    bool Press(const QString &routine);

    // The window's opening, run once the application has opened.
    void Event_Open();

    // The area that every control's place is given in.
    QWidget *Content() const { return content; }

    // The preview movie's text track, counted from 1; 0 until one is found.
    qint32 NthTrack = 0;

private:
    void Layout();
    void CreateControls();
    void SetKindProperties();
    void SetKeyboardFocus();
    void AddHandlers();

    void TrackUpdateA1_Action();
    void TrackButton1_Action();
    void TrackButton2_Action();
    void TrackButton3_Action();
    void TrackButton4_Action();
    void TrackButton5_Action();

    QFileInfo FItemA;
    QString iWin;
    QFileInfo FItemB;
    bool SnowLpd = false;

    QWidget *content;
};

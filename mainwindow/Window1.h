#pragma once

#include <QFileInfo>
#include <QMainWindow>

class MenuBar1;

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

    // The window's opening, run once the application has opened: the title,
    // the toolbar, the update check when the settings ask for it, and the
    // system and player checks before the preset list is loaded.
    void Event_Open();

    // The area that every control's place is given in.
    QWidget *Content() const { return content; }

    // The preview movie's text track, counted from 1; 0 until one is found.
    qint32 NthTrack = 0;

protected:
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Layout();
    void CreateControls();
    void SetKindProperties();
    void SetKeyboardFocus();
    void AddHandlers();
    void AddMenuHandlers();

    void Event_Moved();
    void Event_Close();
    void Event_EnableMenuItems(MenuBar1 &bar) const;
    void StartUpdateCheck();

    void Toolbar1_Action(const QString &itemName);
    void StaticText1_MouseDown();
    void PrefButton1_Action();
    void TabPanel1_Change();

    void _FileQuit_Action();
    void _HelpAbout_Action();
    void _HelpGuide_Action();
    void _HelpSupport_Action();
    void _HelpDownload_Action();
    void _HelpCheckUpdate_Action();
    void _HelpPrefs_Action();

    QFileInfo FItemB;
    bool SnowLpd = false;

    QWidget *content;
};

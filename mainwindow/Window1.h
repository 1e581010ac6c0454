#pragma once

#include <QFileInfo>
#include <QMainWindow>

#include <array>

class Canvas;
class LinkLabel;
class MenuBar1;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class TabPanel;
class Toolbar1;
class UpDownArrows;
class UpdateChecker;

// The main window. Its content area, 760 x 580, holds the tab panel with the
// pages "Create/Edit" and "Save/Export", the window's own controls, and hidden
// members that carry state and routines shared by the rest of the program:
// hidden text fields used as variables (their text is the value; "" means
// unset) and hidden push buttons used as routines. Every control is reached
// by its member below, which bears the control's name; every member is found
// once, as the window is built, and a missing or mistyped control stops the
// program there.
class Window1 : public QMainWindow
{
    Q_OBJECT

public:
    // The program's one main window, created and shown on first use.
    static Window1 &Instance();

    // A window of its own, for code that must not share the program's one.
    Window1();

    // The control of that name, wherever it lies in the window; for code that
    // walks controls by name, such as a table of them. Everything else uses
    // the members.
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

    // The window's own controls.
    LinkLabel *StaticText1 = nullptr;
    QPushButton *PrefButton1 = nullptr;
    TabPanel *TabPanel1 = nullptr;
    Toolbar1 *Toolbar = nullptr; // "Toolbar1"
    UpdateChecker *UpdateCheck = nullptr;

    // Page "Create/Edit": the preset list and its buttons.
    QTreeWidget *ListboxA1 = nullptr;
    Canvas *CanvasA1 = nullptr;
    Canvas *CanvasA2 = nullptr;
    Canvas *CanvasA3 = nullptr;
    QLineEdit *NameFieldA1 = nullptr;
    QLineEdit *TextFieldA1 = nullptr;
    QCheckBox *CheckBoxA1 = nullptr;
    QPushButton *SetButtonA1 = nullptr;
    QPushButton *CloseButtonA1 = nullptr;
    // The preview's drop box, its caption and "Set last".
    Canvas *CanvasA4 = nullptr;
    Canvas *CanvasA5 = nullptr;
    QLabel *StaticTextA3 = nullptr;
    QCheckBox *CheckBoxA2 = nullptr;

    // The style editor.
    QGroupBox *GroupBoxA1 = nullptr;
    QLabel *StaticTextA10 = nullptr;
    QLabel *StaticTextX1 = nullptr;
    QLabel *StaticTextX2 = nullptr;
    QLineEdit *ValueFieldA1 = nullptr;  // track transparency
    QLineEdit *ValueFieldA2 = nullptr;  // text size
    QLineEdit *ValueFieldA3 = nullptr;  // track width
    QLineEdit *ValueFieldA4 = nullptr;  // track height
    QLineEdit *ValueFieldA5 = nullptr;  // track left
    QLineEdit *ValueFieldA6 = nullptr;  // track top
    QLineEdit *ValueFieldA7 = nullptr;  // alignment code
    QLineEdit *ValueFieldA8 = nullptr;  // transfer mode
    QLineEdit *ValueFieldA9 = nullptr;  // shadow offsets and transparency
    QLineEdit *ValueFieldA10 = nullptr;
    QLineEdit *ValueFieldA11 = nullptr;
    QLineEdit *ValueFieldA12 = nullptr; // font name
    QLineEdit *ValueFieldA13 = nullptr; // rotation angle
    QCheckBox *CheckBoxA3 = nullptr;    // "Keyed"
    QCheckBox *CheckBoxA4 = nullptr;    // "Text shadow"
    QCheckBox *CheckBoxAT1 = nullptr;   // "Flip H"
    QCheckBox *CheckBoxAT2 = nullptr;   // "Flip V"
    QCheckBox *CheckBoxAT3 = nullptr;   // "Rotate L"
    QCheckBox *CheckBoxAT4 = nullptr;   // "Rotate R"
    QCheckBox *CheckBoxAT5 = nullptr;   // "Rotate Angle"
    QComboBox *PopupMenuA1 = nullptr;   // alignment
    QComboBox *PopupMenuA2 = nullptr;   // transparency mode
    QComboBox *PopupMenuA3 = nullptr;   // font
    UpDownArrows *UpDownArrows1 = nullptr;
    UpDownArrows *UpDownArrows2 = nullptr;
    UpDownArrows *UpDownArrows3 = nullptr;
    UpDownArrows *UpDownArrows4 = nullptr;
    QPushButton *SaveButtonA1 = nullptr;
    QPushButton *ApplyButtonA1 = nullptr;
    // The colour pickers of the highlight, text and background colours.
    QPushButton *ColorButtonA1 = nullptr;
    QPushButton *ColorButtonA2 = nullptr;
    QPushButton *ColorButtonA3 = nullptr;
    // Each colour's store: components a to c as 16-bit values, d to f as
    // 8-bit screen values.
    QLineEdit *ColorFieldA1a = nullptr, *ColorFieldA1b = nullptr, *ColorFieldA1c = nullptr;
    QLineEdit *ColorFieldA1d = nullptr, *ColorFieldA1e = nullptr, *ColorFieldA1f = nullptr;
    QLineEdit *ColorFieldA2a = nullptr, *ColorFieldA2b = nullptr, *ColorFieldA2c = nullptr;
    QLineEdit *ColorFieldA2d = nullptr, *ColorFieldA2e = nullptr, *ColorFieldA2f = nullptr;
    QLineEdit *ColorFieldA3a = nullptr, *ColorFieldA3b = nullptr, *ColorFieldA3c = nullptr;
    QLineEdit *ColorFieldA3d = nullptr, *ColorFieldA3e = nullptr, *ColorFieldA3f = nullptr;

    // Page "Save/Export".
    QTreeWidget *ListboxB1 = nullptr;
    QCheckBox *CheckBoxB1 = nullptr;
    QPushButton *ShowButtonB1 = nullptr;
    QPushButton *RemoveButtonB1 = nullptr;
    QPushButton *ClearButtonB1 = nullptr;
    QComboBox *PopupMenuB1 = nullptr;
    QLineEdit *TextFieldB0 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    // The chosen preset's summary.
    QLabel *TextFieldB1 = nullptr;
    QLabel *TextFieldB2 = nullptr;
    QLabel *TextFieldB3 = nullptr;
    QLabel *TextFieldB4 = nullptr;
    QLabel *TextFieldB5 = nullptr;
    QLabel *TextFieldB21 = nullptr;
    QLabel *TextFieldB22 = nullptr;
    QLabel *TextFieldB23 = nullptr;
    QLabel *TextFieldB24 = nullptr;
    Canvas *CanvasColorB11 = nullptr;
    Canvas *CanvasColorB12 = nullptr;
    Canvas *CanvasColorB11x = nullptr;
    Canvas *CanvasColorB12x = nullptr;
    QPushButton *SaveBevelB1 = nullptr;

    // Hidden state and routines.
    QPushButton *UpdateButton1 = nullptr;
    QPushButton *TrackUpdateA1 = nullptr;
    // The transform routines TrackButton1 to TrackButton5, by routine
    // number less 1: flip H, flip V, rotate L, rotate R, rotate by angle.
    std::array<QPushButton *, 5> TrackButton{};
    QWidget *MoviePlayerA1 = nullptr;
    QLineEdit *AddressField1 = nullptr;
    QLineEdit *TimeField1 = nullptr;
    QLineEdit *DateField1 = nullptr;
    QLineEdit *OpenFieldA1 = nullptr;
    QLineEdit *OpenFieldA2 = nullptr;
    QLineEdit *IndexField1 = nullptr;
    QTimer *TimerA1 = nullptr;
    QTimer *TimerA2 = nullptr;
    QTimer *TimerB1 = nullptr;

protected:
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Layout();
    void CreateControls();
    void FindControls();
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

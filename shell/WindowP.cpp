/*
 * Builds the Preferences window from the Members table, binds each named control to its member
 * pointer and wires the buttons, check boxes and timers to their handlers. Values reach the
 * settings file through fields. The check boxes mirror into the hidden EditFieldA1 and EditFieldA2
 * as "1" or "0". Timer1 writes the position check into the hidden OkayField0, which Timer2 reads
 * to enable Close. Close then writes the five lines in SettingsLines order, brings the main window
 * back and may relaunch the program.
 */
#include "shell/WindowP.h"

#include "platform/desktop/FileManager.h"
#include "platform/desktop/FolderChooser.h"
#include "platform/desktop/MessageBox.h"
#include "platform/desktop/Paths.h"
#include "platform/desktop/Relauncher.h"
#include "shell/App.h"
#include "shell/DefaultPosition.h"
#include "shell/PositionCheck.h"
#include "shell/SecondaryWindowMenus.h"
#include "shell/SettingsFile.h"
#include "widgets/TabPanel.h"
#include "widgets/WindowBuilder.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

// The controls of the two pages lie on the tab panel's pages; places are in
// the window's content coordinates, also inside a group box.
const ControlRecord Members[] = {
    {ControlKind::TabPanel, "TabPanel1", OnContent, 40, 30, 600, 370, "Settings\tSystem files", "", 12},
    {ControlKind::PushButton, "OpenButton", OnPage2, 70, 115, 76, 20, "Open", "Click to open the system folder", 12},
    {ControlKind::GroupBox, "GroupBox3", OnPage1, 70, 80, 145, 130, "Window position",
     "Control the position of each window.  If you set each of the horizontal and vertical positions to 0, "
     "then the application window will open at the top left corner of the desktop.  Other windows will "
     "follow accordingly.",
     12},
    {ControlKind::Label, "StaticText3", "GroupBox3", 100, 112, 20, 22, "H:", "", 12},
    {ControlKind::Label, "StaticText4", "GroupBox3", 100, 137, 20, 22, "V:", "", 12},
    {ControlKind::PushButton, "PushButton1", "GroupBox3", 109, 172, 66, 20, "Default", "", 12},
    {ControlKind::TextField, "ExFieldA1", "GroupBox3", 130, 112, 50, 22},
    {ControlKind::Label, "StaticText2", OnPage1, 70, 345, 540, 20, "Some changes may take effect after a restart", "", 12},
    {ControlKind::CheckBox, "CheckBoxA1", OnPage1, 70, 224, 180, 22, "Run update notification",
     "Check this box if you want to run the update notification function automatically when the application "
     "starts up",
     12, Disabled},
    {ControlKind::TextField, "ExFieldA2", OnPage1, 130, 137, 50, 22},
    {ControlKind::TextField, "AddressField", OnPage2, 185, 85, 415, 22, "", "", 0, Disabled},
    {ControlKind::Label, "SystemText1", OnPage2, 70, 85, 115, 22, "Application folder:", "", 12},
    {ControlKind::GroupBox, "GroupBox4", OnPage1, 255, 80, 350, 130, "Default export folder", "", 12},
    {ControlKind::TextField, "DefaultFieldA1", "GroupBox4", 345, 125, 240, 22, "", "", 0, Disabled},
    {ControlKind::Label, "StaticText7", "GroupBox4", 273, 125, 70, 22, "Location:"},
    {ControlKind::PushButton, "OpenButton1", "GroupBox4", 435, 155, 76, 20, "Show",
     "Click to open the specified default export folder"},
    {ControlKind::PushButton, "SetButton1", "GroupBox4", 345, 155, 76, 20, "Set", "Click to set a default export folder"},
    {ControlKind::CheckBox, "CheckBoxA2", OnPage1, 70, 250, 200, 22, "Require restart", "", 12},
    {ControlKind::PushButton, "CloseButton1", OnContent, 302, 430, 76, 20, "Close", "", 12},
    {ControlKind::TextField, "EditFieldA1", OnContent, -40, 230, 30, 22, "", "", 0, true, Invisible},
    {ControlKind::TextField, "EditFieldA2", OnContent, -40, 258, 30, 22, "", "", 0, true, Invisible},
    Timer("Timer1", 250),
    Timer("Timer2", 250),
    {ControlKind::TextField, "OkayField0", OnContent, 40, 430, 20, 22, "", "For CloseButton1", 0, true, Invisible},
};

} // namespace

WindowP &WindowP::Instance()
{
    // QPointer turns null if the window is ever destroyed, and the next call then builds a fresh
    // one; it is made without a parent.
    static QPointer<WindowP> instance;
    if (!instance)
        instance = new WindowP;
    return *instance;
}

WindowP::WindowP()
{
    Layout();
    CreateControls();
    // These two read CheckBoxA2 and AddressField, which stay null until CreateControls has bound
    // them, so they must come last.
    CheckBoxA2_Open();
    Event_Open();
}

void WindowP::Layout()
{
    setObjectName(QStringLiteral("WindowP"));
    // Only the title hint is kept with CustomizeWindowHint, so the title bar carries no close,
    // minimize or maximize buttons where the platform honours the hints.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Preferences"));
    SetUpContent(*this, {680, 480});
    UseSecondaryWindowMenus(*this);
    // Sized now, hidden, so that the settings reader places it at its size.
    adjustSize();
}

void WindowP::CreateControls()
{
    QWidget &content = *centralWidget();
    BuildControls(content, Members);
    SetTabStops(content, {});

    BIND_CONTROL(content, TabPanel1);
    BIND_CONTROL(content, OpenButton);
    BIND_CONTROL(content, GroupBox3);
    BIND_CONTROL(content, StaticText3);
    BIND_CONTROL(content, StaticText4);
    BIND_CONTROL(content, PushButton1);
    BIND_CONTROL(content, ExFieldA1);
    BIND_CONTROL(content, StaticText2);
    BIND_CONTROL(content, CheckBoxA1);
    BIND_CONTROL(content, ExFieldA2);
    BIND_CONTROL(content, AddressField);
    BIND_CONTROL(content, SystemText1);
    BIND_CONTROL(content, GroupBox4);
    BIND_CONTROL(content, DefaultFieldA1);
    BIND_CONTROL(content, StaticText7);
    BIND_CONTROL(content, OpenButton1);
    BIND_CONTROL(content, SetButton1);
    BIND_CONTROL(content, CheckBoxA2);
    BIND_CONTROL(content, CloseButton1);
    BIND_CONTROL(content, EditFieldA1);
    BIND_CONTROL(content, EditFieldA2);
    BIND_CONTROL(content, Timer1);
    BIND_CONTROL(content, Timer2);
    BIND_CONTROL(content, OkayField0);

    ExFieldA1->setAlignment(Qt::AlignCenter);
    ExFieldA2->setAlignment(Qt::AlignCenter);
    StaticText2->setAlignment(Qt::AlignCenter);
    // The restart notice is drawn green (RGB 0, 128, 0) through the WindowText role, which the
    // label uses for its text.
    QPalette green = StaticText2->palette();
    green.setColor(QPalette::WindowText, QColor(0, 128, 0));
    StaticText2->setPalette(green);

    connect(OpenButton, &QPushButton::clicked, this, &WindowP::OpenButton_Action);
    connect(PushButton1, &QPushButton::clicked, this, &WindowP::PushButton1_Action);
    connect(CheckBoxA1, &QCheckBox::toggled, this, &WindowP::CheckBoxA1_Action);
    connect(OpenButton1, &QPushButton::clicked, this, &WindowP::OpenButton1_Action);
    connect(SetButton1, &QPushButton::clicked, this, &WindowP::SetButton1_Action);
    connect(CheckBoxA2, &QCheckBox::toggled, this, &WindowP::CheckBoxA2_Action);
    connect(CloseButton1, &QPushButton::clicked, this, &WindowP::CloseButton1_Action);
    connect(Timer1, &QTimer::timeout, this, &WindowP::Timer1_Action);
    connect(Timer2, &QTimer::timeout, this, &WindowP::Timer2_Action);
}

void WindowP::Event_Open()
{
    const QString folder = TheApp().dFdr;
    AddressField->setText(folder);
    // The tooltip shows the whole path when it is longer than the field can display.
    AddressField->setToolTip(folder);
}

void WindowP::CheckBoxA2_Open()
{
    CheckBoxA2->setToolTip(QStringLiteral("If enabled, closing Preferences will automatically relaunch ")
                           + TheApp().AppTitle
                           + QStringLiteral(" to make sure that all new settings will reflected"));
}

// The default place is always accepted: on a screen too small for the main
// window at the least top edge, it lies outside the bounds, and the user
// must still be able to leave with it.
void WindowP::Timer1_Action()
{
    // Available geometry leaves out docks and taskbars, so a position under them is judged against
    // the usable area of the primary screen only.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QWidget *main = TheApp().MainWindow();
    // With no main window no default place is passed on, and no position is exempt from the bounds
    // check.
    const std::optional<QPoint> defaultPlace =
        main ? std::optional<QPoint>(DefaultMainWindowPosition(*main)) : std::nullopt;
    const bool valid = IsValidPosition(ExFieldA1->text(), ExFieldA2->text(), available, defaultPlace);
    // Timer2 reads this on its own tick, so the Close button follows a change in the fields up to
    // one timer interval later.
    OkayField0->setText(valid ? QStringLiteral("1") : QStringLiteral("0"));
}

void WindowP::Timer2_Action()
{
    const QString okay = OkayField0->text();
    // An empty text, as before Timer1 first writes, counts like "0" and disables Close.
    CloseButton1->setEnabled(!okay.isEmpty() && okay != QLatin1String("0"));
}

void WindowP::PushButton1_Action()
{
    // Fills both position fields with the main window's default place as decimal text; for
    // example, x 0 and y 22 give "0" and "22", which Timer1 then judges like typed values.
    const QPoint position = DefaultMainWindowPosition(*TheApp().MainWindow());
    ExFieldA1->setText(QString::number(position.x()));
    ExFieldA2->setText(QString::number(position.y()));
}

void WindowP::CheckBoxA1_Action()
{
    // The hidden field carries the flag to the settings file: "1" when checked, "0" when not.
    EditFieldA1->setText(CheckBoxA1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void WindowP::CheckBoxA2_Action()
{
    EditFieldA2->setText(CheckBoxA2->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void WindowP::SetButton1_Action()
{
    const QString current = DefaultFieldA1->text();
    // The chooser opens at the current export folder when that names an existing item, otherwise
    // at the desktop.
    const QString start = NamesExistingItem(current) ? current : DesktopFolder();
    MyFolder = InstalledFolderChooser().Choose(
        QStringLiteral("Seleting a default export folder..."),
        QStringLiteral("The export destination will automatically point to this folder"),
        QStringLiteral("Select"), start);
    // An empty answer leaves the field, its tooltip and the stored settings as they were; MyFolder
    // stays empty.
    if (MyFolder.isEmpty())
        return;
    // A relative answer is resolved against the current directory, so the field holds a full path.
    const QString path = QFileInfo(MyFolder).absoluteFilePath();
    DefaultFieldA1->setText(path);
    DefaultFieldA1->setToolTip(path);
}

// The export folder opens like the data folder does; a settings file may name
// an item that is no folder, which is only revealed, never started.
void WindowP::OpenButton1_Action()
{
    const QString path = DefaultFieldA1->text();
    // A path that no longer exists is ignored without any message.
    if (!NamesExistingItem(path))
        return;
    if (QFileInfo(path).isDir())
        InstalledFileManager().OpenFolder(path);
    else
        InstalledFileManager().ShowItem(path);
}

void WindowP::OpenButton_Action()
{
    const QString folder = TheApp().dFdr;
    // An empty data path or one that is not a folder does nothing.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        InstalledFileManager().OpenFolder(folder);
}

void WindowP::CloseButton1_Action()
{
    // Toggled fires only on a change, so an untouched box would leave its hidden field unset;
    // calling both handlers here fills them from the boxes' current states before writing.
    CheckBoxA1_Action();
    CheckBoxA2_Action();
    // Written before hiding and before any relaunch, so the file is complete before the process
    // quits.
    RecordSettings();
    if (QWidget *main = TheApp().MainWindow())
        main->show();
    hide();
    // EditFieldA2 was just refreshed from CheckBoxA2, so this follows the box as it stands when
    // Close is pressed; the helper is started before the quit.
    if (EditFieldA2->text() == QLatin1String("1")) {
        InstalledRelauncher().Launch(QDir(ResourcesFolder()).filePath(QStringLiteral("Relaunch.app")));
        TheApp().Quit(0);
    }
}

void WindowP::RecordSettings()
{
    const QString file = TheApp().dFdr2;
    // The order must match SettingsLines: left, top, update flag, export folder, relaunch flag.
    // Position texts are stored exactly as typed.
    if (!WriteSettingsFile(file, {ExFieldA1->text(), ExFieldA2->text(), EditFieldA1->text(),
                                  DefaultFieldA1->text(), EditFieldA2->text()}))
        MsgBox(QStringLiteral("The settings could not be saved.\n\n") + file);
}

// The window has no close box: only "Close" leaves it.
void WindowP::closeEvent(QCloseEvent *event)
{
    // Ignoring the request keeps the window open; CloseButton1_Action hides it instead.
    event->ignore();
}

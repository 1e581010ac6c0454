/*
 * Shows the About box as a single window. The first Show builds it from the Members table and
 * binds the controls by name. It then fills in the title, version and maker text and places the
 * box above the main window. Later calls raise the box that is already open. The link opens the
 * maker's page in the browser, and Close brings the main window forward before closing.
 */
#include "shell/AboutWindow.h"

#include "platform/desktop/BrowserOpener.h"
#include "shell/MakerHomePage.h"
#include "shell/SecondaryWindowMenus.h"
#include "widgets/Canvas.h"
#include "widgets/LinkLabel.h"
#include "widgets/WindowBuilder.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

// Because this is a QPointer, it turns null once the box is deleted on close, and the next Show
// makes a new one.
QPointer<AboutWindow> AboutWindow::instance;

namespace {

// The icon, the four labels and the link lie in the group box; the places
// are in the window's content coordinates.
const ControlRecord Members[] = {
    {ControlKind::GroupBox, "GroupBox1", OnContent, 32, 36, 390, 380, "", "", 12},
    {ControlKind::Label, "StaticText1", "GroupBox1", 55, 250, 346, 20, "", "", 12},
    {ControlKind::Label, "StaticText2", "GroupBox1", 55, 295, 120, 20, "Pellidor", "", 12},
    {ControlKind::Canvas, "Canvas1", "GroupBox1", 85, 80, 128, 128, "", "", 0, true, true, "Icon_128.tif"},
    {ControlKind::Label, "StaticText0", "GroupBox1", 245, 80, 145, 60, "", "", 12},
    {ControlKind::Link, "StaticText3", "GroupBox1", 55, 315, 308, 20, "", "", 12},
    {ControlKind::PushButton, "CloseAbout", OnContent, 190, 445, 76, 20, "Close"},
};

} // namespace

AboutWindow &AboutWindow::Show(QWidget &mainWindow, const QString &appTitle)
{
    if (!instance) {
        instance = new AboutWindow(mainWindow, appTitle);
        instance->show();
    }
    // The box is raised and activated on every call, so a second Show brings an open box to the
    // front.
    instance->raise();
    instance->activateWindow();
    return *instance;
}

AboutWindow *AboutWindow::Instance()
{
    return instance;
}

AboutWindow::AboutWindow(QWidget &mainWindow, const QString &appTitle)
    : mainWindow(&mainWindow)
{
    // CreateControls dereferences centralWidget(), so Layout must run first; Event_Open then
    // writes into the labels that CreateControls bound.
    Layout();
    CreateControls();
    Event_Open(appTitle);
}

void AboutWindow::Layout()
{
    setObjectName(QStringLiteral("AboutWindow"));
    // Deleted when closed, which is what clears `instance`.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    SetUpContent(*this, {ContentWidth, ContentHeight});
    UseSecondaryWindowMenus(*this);
}

void AboutWindow::CreateControls()
{
    QWidget &content = *centralWidget();
    BuildControls(content, Members);
    SetTabStops(content, {});
    BIND_CONTROL(content, GroupBox1);
    BIND_CONTROL(content, StaticText1);
    BIND_CONTROL(content, StaticText2);
    BIND_CONTROL(content, Canvas1);
    BIND_CONTROL(content, StaticText0);
    BIND_CONTROL(content, StaticText3);
    BIND_CONTROL(content, CloseAbout);

    QFont bold = StaticText2->font();
    bold.setBold(true);
    StaticText2->setFont(bold);
    // StaticText3 is cast so that the list has one element type; its text turns black along with
    // the others.
    for (QLabel *label : {StaticText0, StaticText1, StaticText2, static_cast<QLabel *>(StaticText3)}) {
        QPalette colors = label->palette();
        colors.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(colors);
    }
    StaticText0->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    StaticText0->setWordWrap(true);
    StaticText3->setText(MakerHomePage().toString());
    StaticText3_Open();

    connect(StaticText3, &LinkLabel::MouseDown, this, &AboutWindow::StaticText3_MouseDown);
    connect(CloseAbout, &QPushButton::clicked, this, &AboutWindow::CloseAbout_Action);
}

void AboutWindow::StaticText3_Open()
{
    StaticText3->SetLook(true, QColor(0, 0, 0));
}

void AboutWindow::StaticText3_MouseDown()
{
    InstalledBrowserOpener().OpenUrl(MakerHomePage());
}

void AboutWindow::CloseAbout_Action()
{
    // mainWindow is a QPointer, so this check skips it once the main window is gone.
    if (mainWindow) {
        mainWindow->show();
        mainWindow->raise();
        mainWindow->activateWindow();
    }
    close();
}

void AboutWindow::Event_Open(const QString &appTitle)
{
    setWindowTitle(QStringLiteral("About ") + appTitle);
    // windowTitle() is read after the line above sets it, so this text begins with "About " and
    // the app title.
    StaticText0->setText(windowTitle() + QStringLiteral("\n\nVersion ") + QCoreApplication::applicationVersion());
    StaticText1->setText(appTitle + QStringLiteral(" is programmed and distributed by"));

    // Placement comes last, after the title and labels are set.
    PlaceAboveOwner(*this, *mainWindow);
}

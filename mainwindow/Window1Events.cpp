// The main window's own events: its opening, moves and closing, the toolbar,
// the developer link, the Preferences routine and the tab switch.

#include "mainwindow/Window1.h"

#include "mainwindow/ControlSelection.h"
#include "widgets/TabPanel.h"
#include "mainwindow/UpdateChecker.h"
#include "platform/desktop/BrowserOpener.h"
#include "platform/desktop/CautionDialog.h"
#include "platform/desktop/WindowPosition.h"
#include "player/ScriptItems.h"
#include "player/ScriptReplies.h"
#include "common/LeadingNumber.h"
#include "shell/App.h"
#include "shell/MakerHomePage.h"
#include "shell/Module1.h"
#include "shell/Toolbar1.h"
#include "shell/WindowP.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>

void Window1::Event_Open()
{
    App &app = TheApp();
    setWindowTitle(app.AppTitle);
    // The toolbar area spans the window's width, above the content.
    Toolbar->show();

    if (LeadingNumber(app.MyText03) == 1)
        StartUpdateCheck();

    const QPoint position = ContentPosition(*this);
    Module1::WindowLeft = position.x();
    Module1::WindowTop = position.y();

    SnowLpd = IsMacOSX106(OSVersion({}));
    const QString playerVersion = SnowLpd ? QTVersion7({}) : QTVersion({});
    QTQuit({});

    if (!SnowLpd || IsAcceptedPlayer7Version(playerVersion)) {
        UpdateButton1->click();
        return;
    }
    const QString question = QStringLiteral("Your Mac appears to run Snow Leopard.  Using ") + app.AppTitle
                             + QStringLiteral(" requires QuickTime 7, which cannot be located.  Quit ")
                             + app.AppTitle + QStringLiteral("?");
    // "No" keeps the window open with no presets listed.
    if (CautionYesNo(question))
        app.Quit(0);
}

void Window1::StartUpdateCheck()
{
    UpdateCheck->SendRequest(QCoreApplication::applicationVersion(), TheApp().AppTitle);
}

void Window1::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    Event_Moved();
}

void Window1::Event_Moved()
{
    const QPoint position = ContentPosition(*this);
    Module1::WindowLeft = position.x();
    Module1::WindowTop = position.y();
}

void Window1::closeEvent(QCloseEvent *event)
{
    Event_Close();
    event->accept();
}

// Closing the window and File > Quit end the run alike. The preview watcher
// stops first, so that it cannot act on the player being quit.
void Window1::Event_Close()
{
    TimerA1->stop();
    QTQuit({});
    TheApp().Quit(0);
}

void Window1::_FileQuit_Action()
{
    Event_Close();
}

// Items are told apart by name, whatever their case. The track editor
// answers its own item ("ToolItemTracks") once it is attached.
void Window1::Toolbar1_Action(const QString &itemName)
{
    if (itemName.compare(QLatin1String("ToolItemPreferences"), Qt::CaseInsensitive) == 0)
        PrefButton1->click();
}

void Window1::StaticText1_MouseDown()
{
    InstalledBrowserOpener().OpenUrl(MakerHomePage());
}

// The Preferences window takes the main window's place, 56 pixels higher,
// until its Close button brings the main window back.
void Window1::PrefButton1_Action()
{
    WindowP &preferences = WindowP::Instance();
    MoveContentTo(preferences, Module1::WindowLeft, Module1::WindowTop - 56);
    hide();
    preferences.show();
}

// Entering "Save/Export" chooses the batch preset again, so that the editor
// holds that stored preset and not what was edited meanwhile.
void Window1::TabPanel1_Change()
{
    if (TabPanel1->Value() != 1)
        return;
    QComboBox &chooser = *PopupMenuB1;
    const int chosen = chooser.currentIndex();
    SelectRow(chooser, 0);
    SelectRow(chooser, chosen);
}

#include "mainwindow/ControlSelection.h"
#include "mainwindow/HelpPages.h"
#include "widgets/TabPanel.h"
#include "mainwindow/UpdateChecker.h"
#include "mainwindow/Window1.h"
#include "platform/desktop/WindowPosition.h"
#include "platform/scripts/ScriptNumbers.h"
#include "shell/AboutWindow.h"
#include "shell/App.h"
#include "widgets/LinkLabel.h"
#include "shell/MakerHomePage.h"
#include "shell/MenuBar1.h"
#include "shell/Module1.h"
#include "shell/Toolbar1.h"
#include "shell/WindowP.h"
#include "tests/support/BuiltResources.h"
#include "tests/support/RecordingBrowserOpener.h"
#include "tests/support/RecordingCautionDialog.h"
#include "tests/support/RecordingMessageBox.h"
#include "tests/support/RecordingScriptRunner.h"

#include <QAction>
#include <QComboBox>
#include <QEnterEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

const QString SnowLeopardQuestion = QStringLiteral(
    "Your Mac appears to run Snow Leopard.  Using Tambrelix requires QuickTime 7, which cannot be located.  "
    "Quit Tambrelix?");

// Answers every request with one version text, and counts the requests.
class VersionServer : public QObject
{
public:
    // Listens on the loopback interface on a port the system picks; Address() reads that port, so
    // the server must be listening before a test takes the address.
    explicit VersionServer(const QByteArray &version)
    {
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this, version] {
            QTcpSocket *socket = server.nextPendingConnection();
            // Counts connections, not separate HTTP requests; each request in these tests arrives
            // on its own connection.
            ++requests;
            connect(socket, &QTcpSocket::readyRead, socket, [socket, version] {
                // Waits for the blank line that ends the request headers before replying, so a
                // request split across several reads gets no early answer.
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                // Content-Length is the byte size of the version text; for "1.0.1" the header says
                // 5.
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(version.size())
                              + "\r\nConnection: close\r\n\r\n" + version);
                // Closing after the one reply matches the "Connection: close" header, so the
                // client reads to the end of the body.
                socket->disconnectFromHost();
            });
        });
    }

    QUrl Address() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/version.txt").arg(server.serverPort())); }

    int requests = 0;

private:
    QTcpServer server;
};

// Lets a test look at the window at the moment the player is told to quit.
class QuitWatchingRunner : public RecordingScriptRunner
{
public:
    // The hook runs before the script is recorded, so it sees the window as it was just before the
    // quit script was handed to the player.
    void Run(int script) override
    {
        if (script == ScriptNumber::QTQuit && onQuit)
            onQuit();
        RecordingScriptRunner::Run(script);
    }

    std::function<void()> onQuit;
};

bool IsEnabled(const char *item)
{
    // Looks an item up in the one menu bar shared by every window; an unknown name would give a
    // null action here.
    return MenuBar1::Shared().Item(QString::fromLatin1(item))->isEnabled();
}

void Activate(QWidget &window)
{
    window.show();
    window.raise();
    window.activateWindow();
    // Fails the current test if the window never becomes active; menu shortcuts and key clicks
    // depend on the window having focus.
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// The quit code only changes when something quits.
constexpr int NoQuit = 7;

} // namespace

// The main window's events, menu commands and window-level handlers, driven
// through its controls and the shared menus.
class TestWindow1Events : public QObject
{
    Q_OBJECT

    QuitWatchingRunner runner;
    RecordingCautionDialog caution;
    RecordingMessageBox boxes;
    RecordingBrowserOpener browser;
    std::unique_ptr<Window1> window;

    // Valid only between init and cleanup; cleanup resets the pointer.
    Window1 &Main() { return *window; }

    template <class Control>
    Control *Find(const char *name)
    {
        // Finds a child control by its object name and type; each test then checks the result it
        // uses.
        return window->Find<Control>(QString::fromLatin1(name));
    }

private slots:
    void initTestCase()
    {
        UseBuiltResources();
        // Matches the version that the update check compares against the server's text: "1.0.1"
        // reads as newer, "1.0.0" as current.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
        // The program names itself by App's title, not by this.
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Other name"));
    }

    void init()
    {
        // The app object outlives each test, so every field a test may change is put back here
        // before a new window is made.
        App &app = TheApp();
        app.AppTitle = QStringLiteral("Tambrelix");
        app.MyText03.clear();
        // Sets the quit code to NoQuit, so a later quit with code 0 can be told apart from no quit
        // at all.
        app.Quit(NoQuit);
        runner.Clear();
        // Default answer for tests that open the window without choosing a system version.
        runner.Answer(ScriptNumber::OSVersion, "6.1.0");
        runner.onQuit = nullptr;
        caution.messages.clear();
        caution.answerYes = false;
        boxes.texts.clear();
        browser.opened.clear();
        // Built last, so the window starts from the reset shared state.
        window = std::make_unique<Window1>();
    }

    void cleanup()
    {
        // The About window is a single instance; deleting it lets the next test check that its own
        // menu command makes a new one.
        if (AboutWindow *about = AboutWindow::Instance())
            delete about;
        // The Preferences window is shared and would stay visible into the next test.
        WindowP::Instance().hide();
        window.reset();
    }

    void opening_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("player7");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<QList<int>>("scripts");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("listLoaded");
        QTest::addColumn<bool>("quits");
        // Each row expects the same three scripts in this order; only the version script in the
        // middle depends on the system version.
        const QList<int> snowLeopard{ScriptNumber::OSVersion, ScriptNumber::QTVersion7, ScriptNumber::QTQuit};
        const QList<int> other{ScriptNumber::OSVersion, ScriptNumber::QTVersion, ScriptNumber::QTQuit};
        // With the system reported as 10.6.8, versions 7.4 and 7.6.6 pass without a question,
        // while no version, 7.3 and 7.9.1 bring up the question; only a Yes answer sets the quit
        // code to 0.
        QTest::newRow("10.6.8, player 7.6.6") << "10.6.8" << "7.6.6" << false << snowLeopard << false << true << false;
        QTest::newRow("10.6.8, player 7.4") << "10.6.8" << "7.4" << false << snowLeopard << false << true << false;
        QTest::newRow("10.6.8, no player 7, No") << "10.6.8" << "" << false << snowLeopard << true << false << false;
        QTest::newRow("10.6.8, no player 7, Yes") << "10.6.8" << "" << true << snowLeopard << true << false << true;
        QTest::newRow("10.6.8, player 7.3") << "10.6.8" << "7.3" << false << snowLeopard << true << false << false;
        QTest::newRow("10.6.8, player 7.9") << "10.6.8" << "7.9.1" << true << snowLeopard << true << false << true;
        // Any other system version, or none, asks the current-player script instead and never
        // raises the question.
        QTest::newRow("10.5.8 asks the current player") << "10.5.8" << "" << false << other << false << true << false;
        QTest::newRow("no system version") << "" << "" << false << other << false << true << false;
    }

    void opening()
    {
        QFETCH(QString, os);
        QFETCH(QString, player7);
        QFETCH(bool, answerYes);
        QFETCH(QList<int>, scripts);
        QFETCH(bool, asked);
        QFETCH(bool, listLoaded);
        QFETCH(bool, quits);
        runner.Answer(ScriptNumber::OSVersion, os);
        runner.Answer(ScriptNumber::QTVersion7, player7);
        // Answered only so that the script has a result; no row's outcome depends on it.
        runner.Answer(ScriptNumber::QTVersion, "7.3"); // never compared
        caution.answerYes = answerYes;
        // Loading the list is seen as a click on the update button, so the spy counts loads.
        QSignalSpy loads(Find<QPushButton>("UpdateButton1"), &QPushButton::clicked);

        Main().Event_Open();

        QCOMPARE(runner.Scripts(), scripts);
        QCOMPARE(caution.messages, asked ? QStringList{SnowLeopardQuestion} : QStringList());
        QCOMPARE(loads.size(), listLoaded ? 1 : 0);
        // Declining leaves the sentinel from init; quitting sets the code to 0.
        QCOMPARE(TheApp().QuitCode(), quits ? 0 : NoQuit);
        // The title comes from the app title set in init, not from the display name set in
        // initTestCase.
        QCOMPARE(Main().windowTitle(), QString("Tambrelix"));
        QVERIFY(Main().isVisible());
    }

    // The toolbar runs along the top, the full width of the window, between
    // the menus and the 760 x 580 content.
    void openingShowsTheToolbarAndRecordsThePosition()
    {
        auto *toolbar = Find<Toolbar1>("Toolbar1");
        QVERIFY(toolbar->isHidden());
        // Moving the window before it opens sets the place that the opening must record.
        MoveContentTo(Main(), 120, 210);
        // Set to -1 so the check below proves that the opening wrote both coordinates.
        Module1::WindowLeft = Module1::WindowTop = -1;
        Main().Event_Open();
        QVERIFY(toolbar->isVisible());
        const QRect bar = toolbar->geometry();
        QCOMPARE(bar.left(), 0);
        QCOMPARE(bar.width(), Main().width());
        QCOMPARE(Main().width(), 760);
        // Allows the menu bar and the toolbar to touch but not overlap.
        QVERIFY(Main().menuBar()->geometry().bottom() <= bar.top());
        QVERIFY(bar.bottom() < Main().Content()->geometry().top());
        QCOMPARE(Main().Content()->size(), QSize(760, 580));
        QCOMPARE(QPoint(Module1::WindowLeft, Module1::WindowTop), QPoint(120, 210));
        QList<QAction *> menus;
        for (QMenu *menu : MenuBar1::Shared().Menus())
            menus.append(menu->menuAction());
        // The window's menu bar shows the shared menus in the shared bar's order and nothing else.
        QCOMPARE(Main().menuBar()->actions(), menus);
    }

    void updateCheckAtLaunch_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("checks");
        // The setting is read as a number, so "1.0" checks like "1", while "2", "0" and an empty
        // setting do not.
        QTest::newRow("1") << "1" << true;
        QTest::newRow("1.0 reads as 1") << "1.0" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("2") << "2" << false;
    }

    void updateCheckAtLaunch()
    {
        QFETCH(QString, setting);
        QFETCH(bool, checks);
        VersionServer server("1.0.1");
        // Points the checker at the local server; the test stops if the checker rejects the
        // address.
        QVERIFY(Find<UpdateChecker>("UpdateCheck")->SetAddress(server.Address()));
        TheApp().MyText03 = setting;
        Main().Event_Open();
        // The opening goes on without waiting for the answer.
        QVERIFY(boxes.texts.isEmpty());
        // All three opening scripts have run before any reply arrives.
        QCOMPARE(runner.Scripts().size(), 3);
        if (checks) {
            QTRY_COMPARE(boxes.texts, QStringList{"Tambrelix Version 1.0.1 is available."});
        } else {
            // Gives a request time to reach the server and be answered, so a check that should not
            // happen would show up below.
            QTest::qWait(300);
            QVERIFY(boxes.texts.isEmpty());
        }
        // The server counts connections, so a check that is wrongly sent shows up as 1 here.
        QCOMPARE(server.requests, checks ? 1 : 0);
    }

    // "Check Update" is never enabled; its command sends the same request.
    void checkUpdateCommandSendsTheRequest()
    {
        VersionServer server("1.0.0");
        QVERIFY(Find<UpdateChecker>("UpdateCheck")->SetAddress(server.Address()));
        Activate(Main());
        // Both update items stay disabled after the window becomes active.
        QVERIFY(!IsEnabled("HelpCheckUpdate") && !IsEnabled("HelpDownload"));
        QAction *item = MenuBar1::Shared().Item("HelpCheckUpdate");
        // Enabled by hand only so that trigger() reaches the command.
        item->setEnabled(true);
        item->trigger();
        // The server's "1.0.0" equals the app version, so the reply reads as no update.
        QTRY_COMPARE(boxes.texts, QStringList{"There is no update available.  You are currently running the "
                                              "latest version of Tambrelix"});
    }

    void movesAreRecorded()
    {
        MoveContentTo(Main(), 300, 250);
        // Retried because the move reaches the window as an event after the call returns.
        QTRY_COMPARE(QPoint(Module1::WindowLeft, Module1::WindowTop), QPoint(300, 250));
        // The Preferences window opens from the moved position.
        Main().Press("PrefButton1");
        // The Preferences window opens 56 pixels above the recorded top: 250 - 56 = 194.
        QCOMPARE(ContentPosition(WindowP::Instance()), QPoint(300, 194));
    }

    void closeAndQuit_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close box") << "close";
        QTest::newRow("File > Quit") << "menu";
        QTest::newRow("Ctrl+Q") << "shortcut";
    }

    // The watcher is stopped before the player is told to quit.
    void closeAndQuit()
    {
        QFETCH(QString, how);
        // The timer runs from construction, checked here before any quit route is taken.
        auto *watcher = Find<QTimer>("TimerA1");
        QVERIFY(watcher->isActive());
        QList<bool> watcherActiveAtQuit;
        // Records the timer state at each quit; one entry afterwards also shows that the quit
        // script ran only once.
        runner.onQuit = [&] { watcherActiveAtQuit.append(watcher->isActive()); };
        Activate(Main());
        if (how == "close")
            Main().close();
        else if (how == "menu")
            MenuBar1::Shared().Item("FileQuit")->trigger();
        else
            QTest::keyClick(&Main(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(watcherActiveAtQuit, QList<bool>{false});
        QCOMPARE(runner.Scripts(), QList<int>{ScriptNumber::QTQuit});
        // 0 replaces the sentinel from init, so every route really quit.
        QCOMPARE(TheApp().QuitCode(), 0);
    }

    void menuEnabling_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("exportEnabled");
        QTest::newRow("Save/Export, row selected") << 1 << 2 << 1 << true;
        QTest::newRow("Save/Export, none selected") << 1 << 2 << -1 << false;
        QTest::newRow("Save/Export, empty list") << 1 << 0 << -1 << false;
        QTest::newRow("Create/Edit, row selected") << 0 << 2 << 0 << false;
    }

    void menuEnabling()
    {
        QFETCH(int, page);
        QFETCH(int, rows);
        QFETCH(int, selected);
        QFETCH(bool, exportEnabled);
        auto *batch = Find<QTreeWidget>("ListboxB1");
        // Each new item is added to the list as it is made; its second column holds the file name.
        for (int row = 0; row < rows; ++row)
            new QTreeWidgetItem(batch, QStringList{"", QString("movie %1.mov").arg(row)});
        // -1 leaves no row selected.
        SelectRow(*batch, selected);
        // Page 1 is "Save/Export" and page 0 "Create/Edit", as the row names say.
        Find<TabPanel>("TabPanel1")->SetValue(page);
        Activate(Main());
        // Menu enabling is worked out at refresh, not as soon as the list or page changes.
        MenuBar1::Shared().Refresh();

        // Export needs page 1, a non-empty list and a selected row; every other row leaves it
        // disabled.
        QCOMPARE(IsEnabled("FileExport"), exportEnabled);
        // These items stay enabled and the next list stays disabled in every row, whatever the
        // page or list.
        for (const char *item : {"HelpAbout", "HelpGuide", "HelpSupport", "HelpPrefs", "FileQuit", "EditSelectAll"})
            QVERIFY2(IsEnabled(item), item);
        for (const char *item : {"HelpCheckUpdate", "HelpDownload", "FileNew", "FileClose", "FileSave",
                                 "FileSaveAs", "EditUndo", "EditPaste"})
            QVERIFY2(!IsEnabled(item), item);

        // Emptying the list disables Export again at the next refresh.
        RemoveAllRows(*batch);
        // Without this refresh Export would keep the state from the refresh above.
        MenuBar1::Shared().Refresh();
        QVERIFY(!IsEnabled("FileExport"));
    }

    void preferencesByMenuAndToolbar_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Preferences... item") << "menu";
        QTest::newRow("Ctrl+,") << "shortcut";
        QTest::newRow("toolbar button") << "toolbar";
    }

    // The Preferences window takes the main window's last place, 56 pixels higher.
    void preferencesByMenuAndToolbar()
    {
        QFETCH(QString, how);
        Main().Event_Open();
        Activate(Main());
        // Set after the window opens, so the Preferences window must use these values rather than
        // the window's real place: 230 - 56 = 174.
        Module1::WindowLeft = 140;
        Module1::WindowTop = 230;
        if (how == "menu") {
            MenuBar1::Shared().Item("HelpPrefs")->trigger();
        } else if (how == "shortcut") {
            QTest::keyClick(&Main(), Qt::Key_Comma, Qt::ControlModifier);
        } else {
            auto *toolbar = Find<Toolbar1>("Toolbar1");
            QTest::mouseClick(toolbar->widgetForAction(toolbar->ToolItemPreferences), Qt::LeftButton);
        }
        WindowP &preferences = WindowP::Instance();
        QVERIFY(preferences.isVisible());
        // Opening Preferences hides the main window.
        QVERIFY(Main().isHidden());
        QCOMPARE(ContentPosition(preferences), QPoint(140, 174));
    }

    void toolbarItemsByName_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("opensPreferences");
        QTest::newRow("Preferences") << "ToolItemPreferences" << true;
        // Toolbar names match without regard to case.
        QTest::newRow("name in another case") << "toolitempreferences" << true;
        // Items other than Preferences, and unknown names, do nothing: both windows keep their
        // state.
        QTest::newRow("flexible space") << "ToolItem1" << false;
        QTest::newRow("unknown item") << "ToolItemOther" << false;
    }

    void toolbarItemsByName()
    {
        QFETCH(QString, item);
        QFETCH(bool, opensPreferences);
        // Emits the toolbar's signal directly, as a click on the named item would.
        emit Find<Toolbar1>("Toolbar1")->Action(item);
        QCOMPARE(WindowP::Instance().isVisible(), opensPreferences);
        QCOMPARE(Main().isVisible(), !opensPreferences);
    }

    void aboutBoxFromTheMenu()
    {
        MoveContentTo(Main(), 100, 200);
        Activate(Main());
        MenuBar1::Shared().Item("HelpAbout")->trigger();
        AboutWindow *about = AboutWindow::Instance();
        QVERIFY(about);
        QCOMPARE(about->windowTitle(), QString("About Tambrelix"));
        // The About box is placed at a fixed top-left for a main window whose content sits at
        // (100, 200).
        QCOMPARE(about->geometry().topLeft(), QPoint(252, 144));
        QVERIFY(Main().isVisible());
    }

    void webPages()
    {
        Activate(Main());
        MenuBar1::Shared().Item("HelpGuide")->trigger();
        MenuBar1::Shared().Item("HelpSupport")->trigger();
        // Order matters: each page is opened once, in the order the items were triggered.
        QCOMPARE(browser.opened, QList<QUrl>({UsersGuidePage(), SupportPage()}));
        const QUrl guide = UsersGuidePage();
        const QUrl support = SupportPage();
        // Both pages use https and carry no query; the guide is on the maker's host and the
        // support page on a separate forum host.
        QCOMPARE(guide.scheme(), QString("https"));
        QCOMPARE(guide.host(), MakerHomePage().host());
        QCOMPARE(guide.path(), QString("/quicktime/eng/tambrelix/usersguide.php"));
        QCOMPARE(support.scheme(), QString("https"));
        QVERIFY(support.host().startsWith("forum."));
        QVERIFY(support.host() != guide.host());
        QCOMPARE(support.path(), QString("/index.php/board,20.0.html"));
        QVERIFY(!guide.hasQuery() && !support.hasQuery());
    }

    void developerLink()
    {
        auto *link = Find<LinkLabel>("StaticText1");
        // Captures the two things the hover changes: underline and text colour.
        auto look = [link] {
            return qMakePair(link->font().underline(), link->palette().color(QPalette::WindowText));
        };
        QCOMPARE(look(), qMakePair(false, QColor(Qt::black)));

        // Local, window and screen positions are all (5, 5); only the event type matters to the
        // label.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(link, &enter);
        QCOMPARE(look(), qMakePair(true, QColor(0, 0, 255)));
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);

        // A click opens the maker's home page once and leaves the hover look in place.
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(browser.opened, QList<QUrl>{MakerHomePage()});
        QCOMPARE(look(), qMakePair(true, QColor(0, 0, 255)));

        // Leaving puts back the black, plain look and the arrow cursor.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        QCOMPARE(look(), qMakePair(false, QColor(Qt::black)));
        QCOMPARE(link->cursor().shape(), Qt::ArrowCursor);
    }

    // With preset A chosen for the batch and B selected in the editor's list,
    // entering "Save/Export" chooses A again, which selects A in the list.
    void tabSwitchChoosesTheBatchPresetAgain()
    {
        auto *presets = Find<QTreeWidget>("ListboxA1");
        auto *chooser = Find<QComboBox>("PopupMenuB1");
        auto *tabs = Find<TabPanel>("TabPanel1");
        for (const char *name : {"A", "B"})
            new QTreeWidgetItem(presets, QStringList{name});
        // Row 0 is the "- Choose one -" placeholder, so chooser row n stands for list row n - 1.
        AddRows(*chooser, {"- Choose one -", "A", "B"});
        QList<int> chosen;
        // Stands for the chooser handler: choosing preset n selects row n - 1 in the list, and the
        // placeholder leaves the list alone.
        connect(chooser, &QComboBox::currentIndexChanged, presets, [&](int row) {
            chosen.append(row);
            if (row >= 1)
                SelectRow(*presets, row - 1);
        });
        // Sets up the case to test: A chosen for the batch, B selected in the editor's list.
        SelectRow(*chooser, 1);
        SelectRow(*presets, 1);
        // Drops the changes from setting up, so only the tab switch is recorded.
        chosen.clear();

        tabs->SetValue(1);
        // Entering the page sets the chooser to 0 and then back to 1, so the handler selects A
        // (row 0) again.
        QCOMPARE(chosen, QList<int>({0, 1}));
        QCOMPARE(SelectedRow(*presets), 0);
        QCOMPARE(chooser->currentIndex(), 1);

        // Back on "Create/Edit" nothing is chosen again.
        SelectRow(*presets, 1);
        chosen.clear();
        // Going to page 0 touches neither the chooser nor the list.
        tabs->SetValue(0);
        QVERIFY(chosen.isEmpty());
        QCOMPARE(SelectedRow(*presets), 1);

        // "- Choose one -" stays chosen and the list stays as it is.
        SelectRow(*chooser, 0);
        chosen.clear();
        tabs->SetValue(1);
        // With the placeholder chosen, both changes are 0, so the handler selects nothing and B
        // stays selected.
        QCOMPARE(chosen, QList<int>({0, 0}));
        QCOMPARE(SelectedRow(*presets), 1);
    }

    // A chooser never filled (the list was not loaded) is left as it is.
    void tabSwitchWithAnEmptyChooser()
    {
        auto *chooser = Find<QComboBox>("PopupMenuB1");
        QSignalSpy changes(chooser, &QComboBox::currentIndexChanged);
        Find<TabPanel>("TabPanel1")->SetValue(1);
        // An empty chooser sends no change at all when the page is entered.
        QCOMPARE(changes.size(), 0);
        // Still -1: the tab switch adds no placeholder and chooses nothing.
        QCOMPARE(chooser->currentIndex(), -1);
        QCOMPARE(chooser->count(), 0);
    }
};

int main(int argc, char *argv[])
{
    // Made before the test object, because every window in the tests uses the app object.
    App app(argc, argv);
    TestWindow1Events test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Window1Events.moc"

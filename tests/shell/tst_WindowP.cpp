/*
 * Drives the singleton Preferences window, WindowP, through its named controls after a fresh
 * ShellFixture has opened the app. The timer slots are called directly to check the position
 * fields against the primary screen's available area and to set whether Close is enabled. Folder
 * choosing and opening go through recording helpers, so their arguments can be compared without
 * any real dialog or file manager. Layout rows fix each control's place, page, caption, text size
 * and starting state, and a last test checks the shared menu bar and its enabled items while the
 * window is in front.
 */
#include "tests/shell/ShellFixture.h"
#include "tests/support/RecordingFileManager.h"
#include "tests/support/RecordingMessageBox.h"
#include "tests/support/Captions.h"
#include "tests/support/RecordingScriptRunner.h"

#include "platform/desktop/FileManager.h"
#include "platform/desktop/FolderChooser.h"
#include "platform/desktop/WindowPosition.h"
#include "platform/scripts/ScriptNumbers.h"
#include "shell/MenuBar1.h"
#include "shell/WindowP.h"
#include "widgets/TabPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QCheckBox>
#include <QGuiApplication>
#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

// Installs itself as the folder chooser for its lifetime. Each Choose call records its four
// arguments in asked and returns answer; the tests treat the empty default answer as a cancel.
class ScriptedFolderChooser : public FolderChooser
{
public:
    ScriptedFolderChooser() { InstallFolderChooser(this); }
    // Clears the installation when the object goes away, since each test keeps it only on its own
    // stack.
    ~ScriptedFolderChooser() override { InstallFolderChooser(nullptr); }
    QString Choose(const QString &title, const QString &prompt, const QString &actionButton,
                   const QString &startFolder) override
    {
        asked = QStringList{title, prompt, actionButton, startFolder};
        return answer;
    }
    QString answer;
    QStringList asked;
};

template <typename Control>
Control *Named(const char *name)
{
    // Finds any descendant of the singleton window by object name; gives nullptr when no child
    // matches both the name and the type.
    return WindowP::Instance().findChild<Control *>(QLatin1String(name));
}

} // namespace

// The Preferences window driven through its controls.
class TestWindowP : public QObject
{
    Q_OBJECT

    RecordingScriptRunner runner;
    // The runner and message box are members, so they exist before each fixture is created and
    // outlive it.
    RecordingMessageBox boxes;
    std::unique_ptr<ShellFixture> fixture;
    // One temporary folder for the whole run, used as an existing export folder and as a place for
    // missing or created paths.
    QTemporaryDir folders;

private slots:
    void init()
    {
        // The OS version answer is registered before the fixture is created and the app opened, so
        // it is in place during opening.
        runner.Answer(ScriptNumber::OSVersion, "6.1.0");
        fixture = std::make_unique<ShellFixture>();
        // Every test needs the open event to succeed before it touches the window.
        QVERIFY(TheApp().Event_Open());
    }
    // Destroys the fixture after each test; the next init builds a new one.
    void cleanup() { fixture.reset(); }

    void positionFieldsAreCheckedAgainstTheScreen_data()
    {
        // Rows follow the primary screen, so the accepted bounds move with the machine: left runs
        // from 0 to the width and top from 99 to the height, both inclusive. Blanks around the
        // text and a plus sign are accepted; empty fields, letters, signs other than plus, decimal
        // points and commas are rejected.
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const QString width = QString::number(available.width());
        const QString height = QString::number(available.height());
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("okay");
        QTest::newRow("0 and 99") << "0" << "99" << "1";
        QTest::newRow("the available width and height") << width << height << "1";
        QTest::newRow("one past the width") << QString::number(available.width() + 1) << "99" << "0";
        QTest::newRow("one past the height") << "0" << QString::number(available.height() + 1) << "0";
        QTest::newRow("top 98") << "0" << "98" << "0";
        QTest::newRow("top 0") << "0" << "0" << "0";
        QTest::newRow("negative left") << "-1" << "100" << "0";
        QTest::newRow("decimal point") << "10.0" << "100" << "0";
        QTest::newRow("thousands comma") << "1,0" << "100" << "0";
        QTest::newRow("empty left") << "" << "100" << "0";
        QTest::newRow("empty top") << "10" << "" << "0";
        QTest::newRow("letters") << "ab" << "100" << "0";
        QTest::newRow("digits then letters") << "10px" << "100" << "0";
        QTest::newRow("blanks and a sign") << " +10 " << "100" << "1";
        // Twenty-three digits overflow any integer and must be rejected rather than wrapped.
        QTest::newRow("too many digits") << "99999999999999999999999" << "100" << "0";
    }
    void positionFieldsAreCheckedAgainstTheScreen()
    {
        QFETCH(QString, left);
        QFETCH(QString, top);
        QFETCH(QString, okay);
        Named<QLineEdit>("ExFieldA1")->setText(left);
        Named<QLineEdit>("ExFieldA2")->setText(top);
        // Timer1_Action writes the check result to OkayField0 as "1" or "0", and Timer2_Action,
        // called after it, sets Close to match that result.
        WindowP::Instance().Timer1_Action();
        QCOMPARE(Named<QLineEdit>("OkayField0")->text(), okay);
        WindowP::Instance().Timer2_Action();
        QCOMPARE(Named<QPushButton>("CloseButton1")->isEnabled(), okay == "1");
    }

    // The default place, which a first start gives and "Default" fills in,
    // lets the user leave on every screen: at the least top edge where the
    // screen holds the main window there, else accepted as it is. A place
    // typed beside it is checked as the fields say.
    void closeIsEnabledAtTheDefaultPlace()
    {
        // Known screen sizes and the default place each gives, per the comment above; on 800 x 600
        // the default top of 10 is below 99 yet accepted. Any other screen skips the test.
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const QList<std::pair<QRect, QPoint>> places{
            {QRect(0, 0, 1024, 768), QPoint(132, 99)},
            {QRect(0, 0, 1366, 768), QPoint(303, 99)},
            {QRect(0, 0, 800, 600), QPoint(20, 10)},
            {QRect(0, 0, 800, 800), QPoint(20, 110)},
        };
        const auto known = std::find_if(places.begin(), places.end(),
                                        [&](const auto &place) { return place.first == available; });
        if (known == places.end())
            QSKIP(qPrintable(QString("no default place known for a screen of %1 x %2")
                                 .arg(available.width())
                                 .arg(available.height())));
        const QPoint place = known->second;

        WindowP &preferences = WindowP::Instance();
        MoveContentTo(ShellFixture::MainWindow(), available.left() + 7, available.top() + 3);
        preferences.ExFieldA1->clear();
        preferences.ExFieldA2->clear();
        // Empty fields are invalid, so Close must go off first; QTRY waits up to 2 s for the
        // running timers, which shows the later enabling comes from Default.
        QTRY_VERIFY_WITH_TIMEOUT(!preferences.CloseButton1->isEnabled(), 2000);
        preferences.PushButton1->click();
        QCOMPARE(preferences.ExFieldA1->text(), QString::number(place.x()));
        QCOMPARE(preferences.ExFieldA2->text(), QString::number(place.y()));
        QTRY_VERIFY_WITH_TIMEOUT(preferences.CloseButton1->isEnabled(), 2000);

        preferences.ExFieldA1->setText(QString::number(place.x() + 1));
        preferences.Timer1_Action();
        // One pixel right of the default stays valid only where the default top is at least 99:
        // "1" on 1024 x 768, but "0" on 800 x 600, where top 10 passes only at the exact default
        // place.
        QCOMPARE(preferences.OkayField0->text(), place.y() >= 99 ? "1" : "0");
        preferences.ExFieldA1->setText(QString::number(place.x()));
        preferences.ExFieldA2->setText(QString::number(place.y() - 1));
        preferences.Timer1_Action();
        // One pixel up, 99 becomes 98 and fails, while on 800 x 800, 110 becomes 109 and still
        // passes.
        QCOMPARE(preferences.OkayField0->text(), place.y() - 1 >= 99 ? "1" : "0");
    }

    void timersKeepCloseCurrentWhileHidden()
    {
        WindowP &preferences = WindowP::Instance();
        // The hidden window already runs both timers, Timer1 every 250 ms, so typed changes turn
        // Close off and on without any manual slot calls.
        QVERIFY(preferences.isHidden());
        QVERIFY(preferences.Timer1->isActive() && preferences.Timer2->isActive());
        QCOMPARE(preferences.Timer1->interval(), 250);
        preferences.ExFieldA2->setText("98");
        QTRY_VERIFY_WITH_TIMEOUT(!preferences.CloseButton1->isEnabled(), 2000);
        preferences.ExFieldA2->setText("99");
        QTRY_VERIFY_WITH_TIMEOUT(preferences.CloseButton1->isEnabled(), 2000);
    }

    void defaultFillsTheFieldsOnly()
    {
        QWidget &main = ShellFixture::MainWindow();
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // With the main window one pixel above the available top, Default fills in 480 and 360. It
        // neither moves the window nor writes Module1::WindowLeft, which is set to 1 so any write
        // would show.
        MoveContentTo(main, available.left() + 5, available.top() - 1);
        Module1::WindowLeft = 1;
        Named<QPushButton>("PushButton1")->click();
        QCOMPARE(Named<QLineEdit>("ExFieldA1")->text(), "480");
        QCOMPARE(Named<QLineEdit>("ExFieldA2")->text(), "360");
        QCOMPARE(ContentPosition(main), QPoint(available.left() + 5, available.top() - 1));
        QCOMPARE(Module1::WindowLeft, 1);

        // With the main window at the top-left, H is centred: left plus half the spare width, e.g.
        // a 1920-wide screen and a 960-wide main window give 480.
        MoveContentTo(main, available.left(), available.top());
        Named<QPushButton>("PushButton1")->click();
        QCOMPARE(Named<QLineEdit>("ExFieldA1")->text(),
                 QString::number(available.left() + (available.width() - main.width()) / 2));
    }

    void checkBoxesKeepTheirCopies()
    {
        // The restart box mirrors its state into the hidden EditFieldA2 as "1" or "0"; the update
        // box starts disabled.
        QCheckBox *restart = Named<QCheckBox>("CheckBoxA2");
        restart->click();
        QCOMPARE(Named<QLineEdit>("EditFieldA2")->text(), "1");
        restart->click();
        QCOMPARE(Named<QLineEdit>("EditFieldA2")->text(), "0");
        QVERIFY(!Named<QCheckBox>("CheckBoxA1")->isEnabled());
        QCOMPARE(restart->toolTip(), "If enabled, closing Preferences will automatically relaunch "
                                     "Tambrelix to make sure that all new settings will reflected");
        QVERIFY(Named<QLineEdit>("EditFieldA1")->isHidden());
        QVERIFY(Named<QLineEdit>("OkayField0")->isHidden());
    }

    void setChoosesTheDefaultExportFolder_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("startsAtField");
        // An empty field or a missing folder makes the chooser start at the desktop; only an
        // existing folder is used as the start.
        QTest::newRow("empty field") << "" << false;
        QTest::newRow("deleted folder") << "{deleted}" << false;
        QTest::newRow("existing folder") << "{folder}" << true;
    }
    void setChoosesTheDefaultExportFolder()
    {
        QFETCH(QString, field);
        QFETCH(bool, startsAtField);
        // Turns the placeholders into real paths: the temporary folder, or a path inside it that
        // does not exist.
        field.replace("{folder}", folders.path()).replace("{deleted}", folders.filePath("gone"));
        QLineEdit *exportFolder = Named<QLineEdit>("DefaultFieldA1");
        exportFolder->setText(field);
        exportFolder->setToolTip(field);

        ScriptedFolderChooser chooser;
        Named<QPushButton>("SetButton1")->click();
        // The answer is still empty here, so the field text and tooltip must stay as they were.
        QCOMPARE(chooser.asked,
                 (QStringList{"Seleting a default export folder...",
                              "The export destination will automatically point to this folder",
                              "Select", startsAtField ? field : DesktopFolder()}));
        QCOMPARE(exportFolder->text(), field); // cancelled
        QCOMPARE(exportFolder->toolTip(), field);

        // The chosen folder is created first; the second click then writes the answer into both
        // the text and the tooltip.
        QDir(folders.path()).mkdir("chosen");
        chooser.answer = folders.filePath("chosen");
        Named<QPushButton>("SetButton1")->click();
        QCOMPARE(exportFolder->text(), folders.filePath("chosen"));
        QCOMPARE(exportFolder->toolTip(), folders.filePath("chosen"));
    }

    // "Show" opens the export folder itself, as "Open" opens the data folder;
    // an item that is no folder is only revealed, never started.
    void showAndOpenActOnlyOnExistingFolders()
    {
        RecordingFileManager files;
        QLineEdit *exportFolder = Named<QLineEdit>("DefaultFieldA1");
        // Empty, missing and relative paths all lead to neither an open nor a reveal.
        for (const QString &path : {QString(), folders.filePath("gone"), QString("relative")}) {
            exportFolder->setText(path);
            Named<QPushButton>("OpenButton1")->click();
        }
        QVERIFY(files.shown.isEmpty());
        QVERIFY(files.opened.isEmpty());
        exportFolder->setText(folders.path());
        Named<QPushButton>("OpenButton1")->click();
        QCOMPARE(files.opened, QStringList{folders.path()});
        QVERIFY(files.shown.isEmpty());
        // A path to an existing file is revealed through shown and is not added to opened.
        const QString file = folders.filePath("movie.mov");
        fixture->WriteFile(file, "x");
        exportFolder->setText(file);
        Named<QPushButton>("OpenButton1")->click();
        QCOMPARE(files.shown, QStringList{file});
        QCOMPARE(files.opened, QStringList{folders.path()});

        // The data folder shows as both text and tooltip. Open opens it while it exists; after
        // removal, a second click adds nothing, so opened stays at two entries.
        QCOMPARE(Named<QLineEdit>("AddressField")->text(), fixture->DataFolder());
        QCOMPARE(Named<QLineEdit>("AddressField")->toolTip(), fixture->DataFolder());
        Named<QPushButton>("OpenButton")->click();
        QCOMPARE(files.opened, (QStringList{folders.path(), fixture->DataFolder()}));
        QVERIFY(QDir(fixture->DataFolder()).removeRecursively());
        Named<QPushButton>("OpenButton")->click();
        QCOMPARE(files.opened.size(), 2);
    }

    void aLaterShowingFindsTheWindowAsItWasLeft()
    {
        WindowP &preferences = WindowP::Instance();
        preferences.show();
        // Tab values count from 0 while Page numbers count from 1, so value 1 shows page 2, which
        // holds AddressField.
        preferences.TabPanel1->SetValue(1);
        QVERIFY(preferences.AddressField->isVisible());
        QVERIFY(!preferences.ExFieldA2->isVisible());
        preferences.ExFieldA1->setText("123");
        // close() is refused; only the Close button's slot hides the window.
        QVERIFY(!preferences.close()); // no close box: only Close leaves it
        preferences.CloseButton1_Action();
        QVERIFY(preferences.isHidden());

        // A later show keeps the chosen tab and the typed text.
        preferences.show();
        QCOMPARE(preferences.TabPanel1->Value(), 1);
        QCOMPARE(preferences.ExFieldA1->text(), "123");
        preferences.TabPanel1->SetValue(0);
        QVERIFY(preferences.ExFieldA2->isVisible());
        QVERIFY(!preferences.AddressField->isVisible());
        preferences.hide();
    }

    void controls_data()
    {
        QTest::addColumn<QRect>("place");
        // Page 0 means the control sits outside both tab pages.
        QTest::addColumn<int>("page"); // 0: the window itself
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("sizeTwelve");
        QTest::addColumn<bool>("enabled");
        auto row = [](const char *name, QRect place, int page, const char *caption, bool twelve, bool enabled) {
            QTest::newRow(name) << place << page << QString(caption) << twelve << enabled;
        };
        row("TabPanel1", {40, 30, 600, 370}, 0, "", true, true);
        row("GroupBox3", {70, 80, 145, 130}, 1, "Window position", true, true);
        row("StaticText3", {100, 112, 20, 22}, 1, "H:", true, true);
        row("ExFieldA1", {130, 112, 50, 22}, 1, "", false, true);
        row("StaticText4", {100, 137, 20, 22}, 1, "V:", true, true);
        row("ExFieldA2", {130, 137, 50, 22}, 1, "", false, true);
        row("PushButton1", {109, 172, 66, 20}, 1, "Default", true, true);
        row("GroupBox4", {255, 80, 350, 130}, 1, "Default export folder", true, true);
        row("StaticText7", {273, 125, 70, 22}, 1, "Location:", false, true);
        row("DefaultFieldA1", {345, 125, 240, 22}, 1, "", false, false);
        row("SetButton1", {345, 155, 76, 20}, 1, "Set", false, true);
        row("OpenButton1", {435, 155, 76, 20}, 1, "Show", false, true);
        row("CheckBoxA1", {70, 224, 180, 22}, 1, "Run update notification", true, false);
        row("CheckBoxA2", {70, 250, 200, 22}, 1, "Require restart", true, true);
        row("StaticText2", {70, 345, 540, 20}, 1, "Some changes may take effect after a restart", true, true);
        row("SystemText1", {70, 85, 115, 22}, 2, "Application folder:", true, true);
        row("AddressField", {185, 85, 415, 22}, 2, "", false, false);
        row("OpenButton", {70, 115, 76, 20}, 2, "Open", true, true);
        row("CloseButton1", {302, 430, 76, 20}, 0, "Close", true, true);
    }

    // Every control of the layout where it puts it, on its page, with its
    // caption, its text size and its starting state.
    void controls()
    {
        QFETCH(QRect, place);
        QFETCH(int, page);
        QFETCH(QString, caption);
        QFETCH(bool, sizeTwelve);
        QFETCH(bool, enabled);
        WindowP &preferences = WindowP::Instance();
        QWidget *content = preferences.centralWidget();
        auto *control = Named<QWidget>(QTest::currentDataTag());
        QVERIFY(control);
        // Mapping to the central widget measures from below the menu bar, so the bar's height does
        // not shift these places.
        QCOMPARE(QRect(control->mapTo(content, QPoint()), control->size()), place);
        int onPage = 0;
        // Checks pages 1 and 2 only; onPage stays 0 for controls on neither.
        for (int number = 1; number <= 2; ++number)
            if (preferences.TabPanel1->Page(number)->isAncestorOf(control))
                onPage = number;
        QCOMPARE(onPage, page);
        QString shown;
        // Check boxes count as buttons here; controls of any other type are expected to have an
        // empty caption.
        if (auto *label = qobject_cast<QLabel *>(control))
            shown = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(control))
            shown = button->text();
        else if (auto *group = qobject_cast<QGroupBox *>(control))
            shown = group->title();
        QCOMPARE(shown, caption);
        // sizeTwelve asks for a pixel size of exactly 12; a font set in points reports -1 and
        // counts as false.
        QCOMPARE(control->font().pixelSize() == 12, sizeTwelve);
        QCOMPARE(control->isEnabled(), enabled);
    }

    // Text sizes are in pixels as in every window; a control without a size
    // of its own has the default size, also inside a group box, so the two
    // position fields look alike; and every caption fits its control.
    void textSizes()
    {
        WindowP &preferences = WindowP::Instance();
        QCOMPARE(preferences.StaticText3->font().pixelSize(), 12);
        QCOMPARE(preferences.CheckBoxA1->font().pixelSize(), 12);
        // The two position fields must share one font, and StaticText7 must keep the application's
        // default font for its type; CutOffCaptions must find no caption cut off.
        QCOMPARE(preferences.ExFieldA1->font(), preferences.ExFieldA2->font());
        QCOMPARE(preferences.StaticText7->font(), QApplication::font(preferences.StaticText7));
        QCOMPARE(CutOffCaptions(preferences), QStringList());
    }

    // The shared menus sit above the controls, and while the window is in
    // front the secondary windows' rule holds.
    void menusOnTopFollowTheSecondaryRule()
    {
        WindowP &preferences = WindowP::Instance();
        auto *bar = preferences.findChild<QMenuBar *>();
        QVERIFY(bar);
        // Three top menus sit at the window's top-left. The window is 680 x 480 plus the bar's
        // height, and controls move down by that height.
        QCOMPARE(bar->actions().size(), 3);
        QCOMPARE(bar->geometry().topLeft(), QPoint(0, 0));
        const int barHeight = bar->height();
        QVERIFY(barHeight > 0);
        QCOMPARE(preferences.size(), QSize(680, 480 + barHeight));
        QCOMPARE(preferences.TabPanel1->mapTo(&preferences, QPoint()), QPoint(40, 30 + barHeight));
        QCOMPARE(preferences.CloseButton1->mapTo(&preferences, QPoint()), QPoint(302, 430 + barHeight));

        preferences.show();
        preferences.activateWindow();
        // The window must be active before Refresh, since the rule depends on the front window:
        // Quit, About and Export go off while Preferences stays on.
        QVERIFY(QTest::qWaitForWindowActive(&preferences));
        MenuBar1 &menus = MenuBar1::Shared();
        menus.Refresh();
        QVERIFY(!menus.Item("FileQuit")->isEnabled());
        QVERIFY(!menus.Item("HelpAbout")->isEnabled());
        QVERIFY(!menus.Item("FileExport")->isEnabled());
        QVERIFY(menus.Item("HelpPrefs")->isEnabled());
        preferences.hide();
    }
};

SHELL_TEST_MAIN(TestWindowP)
#include "tst_WindowP.moc"

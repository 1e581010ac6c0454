/*
 * Tests the settings file `Preferences.txt`. This covers the `DefaultWindowPosition` calculation
 * and start-up through `Event_Open`. Start-up reads up to five lines into the App's `MyText`
 * fields, the main window position, `Module1`'s `WindowLeft` and `WindowTop`, and the Preferences
 * window's fields. Close in `WindowP` writes them back, relaunches, or reports a failure.
 * `StartWithSettings` starts once to make the data folder, then again with chosen content. The
 * recording runner, message box and relauncher capture script answers, box texts and launches.
 * `main` runs on an offscreen screen with a fixed available area, so default positions are
 * predictable.
 */
#include "tests/shell/ShellFixture.h"
#include "tests/support/RecordingMessageBox.h"
#include "tests/support/RecordingScriptRunner.h"

#include "platform/scripts/ScriptNumbers.h"

#include "platform/desktop/Relauncher.h"
#include "platform/desktop/WindowPosition.h"
#include "shell/DefaultPosition.h"
#include "shell/WindowP.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Returns an empty array when the file cannot be opened, for instance when a folder stands in its
// place.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Installs itself for its lifetime. `Launch` records the helper path and a snapshot of the
// settings file at that moment, showing the file was written before the launch. It then reports
// success.
class RecordingRelauncher : public Relauncher
{
public:
    explicit RecordingRelauncher(QString settingsFile) : settingsFile(std::move(settingsFile))
    {
        InstallRelauncher(this);
    }
    ~RecordingRelauncher() override { InstallRelauncher(nullptr); }

    bool Launch(const QString &helperPath) override
    {
        launched.append(helperPath);
        settingsAtLaunch = ReadAll(settingsFile);
        return true;
    }

    QString settingsFile;
    QStringList launched;
    QByteArray settingsAtLaunch;
};

} // namespace

// The settings file: its reader at start-up, the default position and the
// Preferences window's Close, which writes it.
class TestSettings : public QObject
{
    Q_OBJECT

    RecordingScriptRunner runner;
    // Collects the texts of the message boxes the code shows.
    RecordingMessageBox boxes;
    // Gives `{folder}` an existing folder. `{deleted}` names a path inside it that is never
    // created.
    QTemporaryDir folders;

    // Starts once to make the data folder, then again with the settings file
    // holding the content (no file at all for a null content).
    void StartWithSettings(ShellFixture &fixture, const QByteArray &content)
    {
        // The first start makes the data folder. `ResetApp` then clears the app state, leaving for
        // instance `Module1::WindowLeft` at -1.
        QVERIFY(TheApp().Event_Open());
        ShellFixture::ResetApp();
        if (content.isNull())
            QFile::remove(fixture.DataItem("Preferences.txt"));
        else
            fixture.WriteFile(fixture.DataItem("Preferences.txt"), content);
        // The main window is moved to a known place so a test can tell whether the settings moved
        // it.
        MoveContentTo(ShellFixture::MainWindow(), 33, 144);
        QVERIFY(TheApp().Event_Open());
    }

    // Expansion is applied both to the content written and to the expected values, because the
    // temporary and desktop paths differ between runs.
    QString Expand(QString text)
    {
        return text.replace("{folder}", folders.path())
            .replace("{deleted}", folders.filePath("deleted"))
            .replace("{desktop}", DesktopFolder());
    }

private slots:
    void initTestCase()
    {
        // Every test gets the same answer to the OS-version script query.
        runner.Answer(ScriptNumber::OSVersion, "6.1.0");
    }

    void defaultPosition_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("current");
        QTest::addColumn<QPoint>("expected");
        // The window is centred using its 580-pixel content height: x = (1440 - 760) / 2 = 340 and
        // y = 22 + (878 - 580) / 2 = 171. A current position outside the area, one pixel above or
        // to the left, gives (480, 360) instead.
        QTest::newRow("centred") << QRect(0, 22, 1440, 878) << QPoint(10, 30) << QPoint(340, 171);
        QTest::newRow("odd width drops the half") << QRect(0, 22, 1281, 878) << QPoint(10, 30)
                                                  << QPoint(260, 171);
        QTest::newRow("at the area's corner") << QRect(0, 22, 1440, 878) << QPoint(0, 22)
                                              << QPoint(340, 171);
        QTest::newRow("above the area") << QRect(0, 22, 1440, 878) << QPoint(10, 21)
                                        << QPoint(480, 360);
        QTest::newRow("left of the area") << QRect(100, 0, 1440, 878) << QPoint(99, 30)
                                          << QPoint(480, 360);
        // (501 - 760) / 2 = -129.5 becomes -129, and (400 - 580) / 2 = -90.
        QTest::newRow("area narrower than the window") << QRect(0, 0, 501, 400) << QPoint(0, 0)
                                                       << QPoint(-129, -90);
        // A centred top edge above the least one that the position check
        // accepts goes down to it, or as far as the window stays on screen.
        QTest::newRow("1024 x 768") << QRect(0, 0, 1024, 768) << QPoint(10, 30) << QPoint(132, 99);
        QTest::newRow("1366 x 768") << QRect(0, 0, 1366, 768) << QPoint(10, 30) << QPoint(303, 99);
        QTest::newRow("768 high, a panel at the top") << QRect(0, 30, 1024, 738) << QPoint(10, 30)
                                                      << QPoint(132, 109);
        // Centred, the top would be (740 - 580) / 2 = 80. It goes down only to 84, because 740 -
        // 656 = 84 keeps the whole 656-pixel window on screen.
        QTest::newRow("768 high, a panel at the bottom") << QRect(0, 0, 1024, 740) << QPoint(10, 30)
                                                         << QPoint(132, 84);
        // The centred top (600 - 580) / 2 = 10 is kept, since no lower top keeps a 656-high window
        // within 600, and x = (800 - 760) / 2 = 20.
        QTest::newRow("800 x 600") << QRect(0, 0, 800, 600) << QPoint(10, 30) << QPoint(20, 10);
    }
    void defaultPosition()
    {
        QFETCH(QRect, available);
        QFETCH(QPoint, current);
        QFETCH(QPoint, expected);
        // The window with its menu bar and toolbar is 656 pixels high.
        QCOMPARE(DefaultWindowPosition(available, QSize(760, 580), current, 656), expected);
    }

    // The lines hold left, top, an update flag, the export folder and a relaunch flag. `values`
    // are the five `MyText` fields, `fields` the position texts shown in Preferences.
    // `exportFolder` falls back to the desktop for an empty, "0" or deleted folder.
    void reader_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("exportFolder");
        QTest::addColumn<bool>("updateBox");
        QTest::addColumn<bool>("relaunchBox");

        // Five empty texts, as read when the file applies nothing to them.
        const QStringList none{"", "", "", "", ""};
        // The main window centred on the test screen's available area.
        const QPoint byDefault(340, 171);
        const QStringList defaultFields{"340", "171"};
        QTest::newRow("empty file") << QByteArray("") << none << byDefault << defaultFields
                                    << "{desktop}" << false << false;
        QTest::newRow("five lines") << QByteArray("100\n200\n1\n\n1\n")
                                    << QStringList{"100", "200", "1", "", "1"} << QPoint(100, 200)
                                    << QStringList{"100", "200"} << "{desktop}" << true << true;
        QTest::newRow("top empty") << QByteArray("100\n\n0\n\n0\n")
                                   << QStringList{"100", "", "0", "", "0"} << QPoint(100, 0)
                                   << QStringList{"100", ""} << "{desktop}" << false << false;
        QTest::newRow("sixth blank line") << QByteArray("100\n200\n1\n{folder}\n1\n\n") << none
                                          << byDefault << defaultFields << "{desktop}" << false
                                          << false;
        QTest::newRow("seven lines") << QByteArray("1\n2\n1\n{folder}\n1\n300\n400\n")
                                     << QStringList{"300", "400", "", "", ""} << QPoint(300, 400)
                                     << QStringList{"300", "400"} << "{desktop}" << false << false;
        QTest::newRow("1.0 and a folder") << QByteArray("10\n120\n1.0\n{folder}\n0\n")
                                          << QStringList{"10", "120", "1.0", "{folder}", "0"}
                                          << QPoint(10, 120) << QStringList{"10", "120"}
                                          << "{folder}" << true << false;
        QTest::newRow("2 and folder 0") << QByteArray("10\n120\n2\n0\n2\n")
                                        << QStringList{"10", "120", "2", "0", "2"} << QPoint(10, 120)
                                        << QStringList{"10", "120"} << "{desktop}" << false << false;
        QTest::newRow("deleted folder") << QByteArray("10\n120\n0\n{deleted}\n0\n")
                                        << QStringList{"10", "120", "0", "{deleted}", "0"}
                                        << QPoint(10, 120) << QStringList{"10", "120"}
                                        << "{desktop}" << false << false;
        QTest::newRow("blanks, CR LF, no last line end")
            << QByteArray("  100 \r\n200\r\n1\r\n\r\n0") << QStringList{"100", "200", "1", "", "0"}
            << QPoint(100, 200) << QStringList{"100", "200"} << "{desktop}" << true << false;
        // The texts stay as written, while the position parses "abc" as 0 and 12.7 as 12.
        QTest::newRow("words and fractions") << QByteArray("abc\n12.7\n")
                                             << QStringList{"abc", "12.7", "", "", ""}
                                             << QPoint(0, 12) << QStringList{"abc", "12.7"}
                                             << "{desktop}" << false << false;
        // The values are clamped to the `int` limits.
        QTest::newRow("huge numbers") << QByteArray("1e30\n-1e30\n")
                                      << QStringList{"1e30", "-1e30", "", "", ""}
                                      << QPoint(2147483647, -2147483647 - 1)
                                      << QStringList{"1e30", "-1e30"} << "{desktop}" << false << false;
    }
    void reader()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, values);
        QFETCH(QPoint, position);
        QFETCH(QStringList, fields);
        QFETCH(QString, exportFolder);
        QFETCH(bool, updateBox);
        QFETCH(bool, relaunchBox);
        ShellFixture fixture;
        // Placeholders are expanded before writing, so the file holds real paths.
        StartWithSettings(fixture, Expand(QString::fromUtf8(content)).toUtf8());

        App &app = TheApp();
        // Joining with '|' lets `Expand` run once over all five expected values before they are
        // split again.
        QCOMPARE((QStringList{app.MyText01, app.MyText02, app.MyText03, app.MyText04, app.MyText05}),
                 Expand(values.join('|')).split('|'));
        WindowP &preferences = WindowP::Instance();
        // Window positions are compared only for moderate coordinates. The clamped row is checked
        // through `Module1` alone.
        if (position.x() > -100000 && position.x() < 100000) {
            QCOMPARE(ContentPosition(ShellFixture::MainWindow()), position);
            QCOMPARE(ContentPosition(preferences), position);
        }
        QCOMPARE(Module1::WindowLeft, position.x());
        QCOMPARE(Module1::WindowTop, position.y());
        QCOMPARE(preferences.ExFieldA1->text(), fields[0]);
        QCOMPARE(preferences.ExFieldA2->text(), fields[1]);
        QCOMPARE(preferences.DefaultFieldA1->text(), Expand(exportFolder));
        QCOMPARE(preferences.DefaultFieldA1->toolTip(), Expand(exportFolder));
        QCOMPARE(preferences.CheckBoxA1->isChecked(), updateBox);
        QCOMPARE(preferences.CheckBoxA2->isChecked(), relaunchBox);
        // Reading the settings fills the Preferences window but does not show it.
        QVERIFY(preferences.isHidden());
    }

    // A missing settings file is made empty and read as a first start's; one
    // that cannot be read (a folder in its place) applies nothing.
    void missingFileIsMadeAndAnUnreadableOneAppliesNothing()
    {
        ShellFixture fixture;
        // A null content removes the file before the second start.
        StartWithSettings(fixture, QByteArray());
        QVERIFY(QFileInfo(fixture.DataItem("Preferences.txt")).isFile());
        // The file is created empty, and the main window is centred as on a first start.
        QCOMPARE(QFileInfo(fixture.DataItem("Preferences.txt")).size(), 0);
        QCOMPARE(ContentPosition(ShellFixture::MainWindow()), QPoint(340, 171));
        QCOMPARE(Module1::WindowLeft, 340);
        QVERIFY(ShellFixture::PreferencesWindow());

        ShellFixture::ResetApp();
        QVERIFY(QFile::remove(fixture.DataItem("Preferences.txt")));
        // A folder at the file's path makes the file unreadable.
        QVERIFY(QDir().mkdir(fixture.DataItem("Preferences.txt")));
        MoveContentTo(ShellFixture::MainWindow(), 33, 144);
        QVERIFY(TheApp().Event_Open());
        // The main window keeps the position set before the start.
        QCOMPARE(ContentPosition(ShellFixture::MainWindow()), QPoint(33, 144));
        QCOMPARE(Module1::WindowLeft, -1); // as the reset left it: no setting was applied
        QVERIFY(!ShellFixture::PreferencesWindow());
        // Made later, the window's fields are as created: Close stays disabled.
        WindowP &preferences = WindowP::Instance();
        QVERIFY(preferences.ExFieldA1->text().isEmpty());
        QVERIFY(preferences.DefaultFieldA1->text().isEmpty());
        // The timer actions are run by hand. With the fields left empty, they leave Close
        // disabled.
        preferences.Timer1_Action();
        preferences.Timer2_Action();
        QVERIFY(!preferences.CloseButton1->isEnabled());
    }

    void closeWritesTheFiveLinesInOrder_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("written");
        // A first run writes the centred position, 0 for both flags, and the desktop folder.
        QTest::newRow("first run") << QByteArray("") << "340\n171\n0\n{desktop}\n0\n";
        QTest::newRow("1.0 written back as 1") << QByteArray("150\n160\n1.0\n{folder}\n0\n")
                                               << "150\n160\n1\n{folder}\n0\n";
        // A flag of "2" is written back as "0", and a deleted folder as the desktop.
        QTest::newRow("2 written back as 0") << QByteArray("150\n160\n2\n{deleted}\n0\n")
                                             << "150\n160\n0\n{desktop}\n0\n";
    }
    void closeWritesTheFiveLinesInOrder()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, written);
        ShellFixture fixture;
        StartWithSettings(fixture, Expand(QString::fromUtf8(content)).toUtf8());
        const QPoint mainPosition = ContentPosition(ShellFixture::MainWindow());
        WindowP &preferences = WindowP::Instance();
        preferences.show();
        // The main window is hidden while Preferences is open. Close shows it again at the same
        // position without a box.
        ShellFixture::MainWindow().hide();

        preferences.CloseButton1_Action();
        // `dFdr2` is the settings file's path, read back after Close to compare the exact lines.
        QCOMPARE(QString::fromUtf8(ReadAll(TheApp().dFdr2)),
                 Expand(written));
        QVERIFY(preferences.isHidden());
        QVERIFY(ShellFixture::MainWindow().isVisible());
        QCOMPARE(ContentPosition(ShellFixture::MainWindow()), mainPosition);
        QVERIFY(boxes.texts.isEmpty());
    }

    void whatCloseWritesIsReadBackAtTheNextStart()
    {
        ShellFixture fixture;
        StartWithSettings(fixture, "");
        WindowP &preferences = WindowP::Instance();
        // The padded " 150 " is written trimmed and read back as "150".
        preferences.ExFieldA1->setText(" 150 ");
        preferences.ExFieldA2->setText("160");
        preferences.DefaultFieldA1->setText(folders.path());
        preferences.CloseButton1_Action();
        QCOMPARE(ContentPosition(ShellFixture::MainWindow()), QPoint(340, 171)); // Close moves no window

        StartWithSettings(fixture, ReadAll(TheApp().dFdr2));
        QCOMPARE(ContentPosition(ShellFixture::MainWindow()), QPoint(150, 160));
        QCOMPARE(WindowP::Instance().ExFieldA1->text(), "150");
        QCOMPARE(WindowP::Instance().DefaultFieldA1->text(), folders.path());
    }

    void closeWithRestartWritesTheFileThenLaunchesTheHelperAndQuits()
    {
        ShellFixture fixture;
        // The last line set to 1 asks for a restart. The empty folder line is written back as the
        // desktop folder.
        StartWithSettings(fixture, "100\n200\n0\n\n1\n");
        RecordingRelauncher relauncher(TheApp().dFdr2);
        WindowP::Instance().CloseButton1_Action();
        QCOMPARE(relauncher.launched, QStringList{fixture.ResourcesItem("Relaunch.app")});
        QCOMPARE(QString::fromUtf8(relauncher.settingsAtLaunch),
                 "100\n200\n0\n" + DesktopFolder() + "\n1\n");
        // After launching the helper, the app quits with code 0.
        QCOMPARE(TheApp().QuitCode(), 0);
    }

    void closeWithRestartQuitsEvenWithoutTheHelper()
    {
        ShellFixture fixture; // its resources folder holds no helper
        StartWithSettings(fixture, "100\n200\n0\n\n1\n");
        // A non-zero quit code is set first, so the check shows that Close sets 0 itself.
        TheApp().Quit(7);
        WindowP::Instance().CloseButton1_Action();
        QCOMPARE(TheApp().QuitCode(), 0);
    }

    void unwritableFileIsReportedAndTheOldOneKept()
    {
        ShellFixture fixture;
        StartWithSettings(fixture, "100\n200\n0\n\n0\n");
        QVERIFY(QFile::remove(TheApp().dFdr2));
        QVERIFY(QDir().mkdir(TheApp().dFdr2)); // a folder where the file belongs
        WindowP::Instance().CloseButton1_Action();
        // Exactly one box reports the failure, and the folder is left in place of the file.
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY(boxes.texts.takeFirst().startsWith("The settings could not be saved."));
        QVERIFY(QFileInfo(TheApp().dFdr2).isDir());
    }
};

// The tests run on a screen whose available area is (0, 22) and 1440 x 878,
// as under a menu bar at the top of a 1440 x 900 display.
int main(int argc, char *argv[])
{
    // The platform must be chosen before the `App` object is created, which is when Qt loads it.
    // The config file gives the screen described above.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TEST_SCREEN);
    App app(argc, argv);
    TestSettings test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_Settings.moc"

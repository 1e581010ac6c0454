#include "tests/presets/PreviewFixture.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTimer>

using MovieFixtures::ReadAll;

namespace {

const QString Closed = "Preview is closed.";
const QString Foreign = "Please do not open any other movie file but Preview.";

} // namespace

// The preview well, "Set last", "Set", "Close" and the watcher.
class TestPreview : public QObject
{
    Q_OBJECT

private slots:
    // The dropped movie's bytes become Preview.mov, its size is shown, and
    // the watcher's next tick enables "Set" once a preset is loaded.
    void dropMakesThePreview()
    {
        PreviewFixture f;
        f.LoadPreset();
        const QString original = f.Movie("green.mov");
        const QByteArray before = ReadAll(original);
        f.Drop({original}, false);
        // The drop returns to the event loop while the copy goes on.
        QVERIFY(f.Copy().IsRunning());
        QCOMPARE(f.SizeText(), QString());
        // A drag meanwhile is refused, so the dragging program knows.
        const QString other = f.Movie("h264_aac.mov");
        QVERIFY(!f.Drop({other}, false));
        f.WaitForCopy();

        QCOMPARE(ReadAll(f.PreviewFile()), before);
        QCOMPARE(ReadAll(original), before);
        QCOMPARE(f.SizeText(), QString("Width: 160 pixels\nHeight: 120 pixels"));
        QCOMPARE(f.Text("OpenFieldA1"), QString("1"));
        QVERIFY(f.boxes.texts.isEmpty());
        // Only the watcher enables "Set last".
        QTRY_VERIFY(f.Enabled("CheckBoxA2"));
        QVERIFY(f.Enabled("SetButtonA1"));
    }

    // Preview.mov deleted underneath: the next tick takes its size away
    // with "Set", and the preview must be dropped or set again.
    void previewDeletedUnderneath()
    {
        PreviewFixture f;
        f.LoadPreset();
        f.Drop({f.Movie("green.mov")}, false);
        f.WaitForCopy();
        f.Handlers().TimerA1_Action();
        QVERIFY(f.Enabled("SetButtonA1"));
        QCOMPARE(f.SizeText(), QString("Width: 160 pixels\nHeight: 120 pixels"));

        const QByteArray bytes = ReadAll(f.PreviewFile());
        QVERIFY(QFile::remove(f.PreviewFile()));
        f.Handlers().TimerA1_Action();
        QVERIFY(!f.Enabled("SetButtonA1"));
        QCOMPARE(f.SizeText(), QString());
        f.shell.WriteFile(f.PreviewFile(), bytes);
        f.Handlers().TimerA1_Action();
        QVERIFY(!f.Enabled("SetButtonA1"));
        QVERIFY(f.boxes.texts.isEmpty());
    }

    void dropUsesTheFirstAcceptedFile_data()
    {
        QTest::addColumn<QStringList>("dropped");
        QTest::newRow("two movies") << QStringList{"green.mov", "h264_aac.mov"};
        QTest::newRow("a text file first") << QStringList{"notes.txt", "green.mov"};
    }

    void dropUsesTheFirstAcceptedFile()
    {
        QFETCH(QStringList, dropped);
        PreviewFixture f;
        f.shell.WriteFile(f.Original("notes.txt"), "not a movie");
        QStringList paths;
        for (const QString &name : dropped)
            paths << (name.endsWith(".txt") ? f.Original(name) : f.Movie(name));
        f.Drop(paths);
        QCOMPARE(ReadAll(f.PreviewFile()), ReadAll(f.Original("green.mov")));
    }

    // DV cannot be changed in place: its packets are put in a QuickTime file.
    void droppedDvIsRewrapped()
    {
        PreviewFixture f;
        f.Drop({f.Movie("clip.dv")});
        QCOMPARE(f.Text("OpenFieldA1"), QString("1"));
        QVERIFY(f.SizeText().startsWith("Width: 720 pixels\nHeight: "));
        const auto probe = MovieFixtures::Run("ffprobe", {"-v", "error", "-show_entries", "format=format_name",
                                                          "-of", "csv=p=0", f.PreviewFile()});
        QVERIFY2(probe.out.contains("mov"), qPrintable(probe.out));
    }

    // A movie without a picture, or a file that is no movie, leaves no
    // preview; only the second says so.
    void dropWithoutAPreview_data()
    {
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("message");
        QTest::newRow("sound only") << "song.mov" << "";
        QTest::newRow("damaged") << "damaged.mov" << "\"damaged.mov\" could not be used as the preview: ";
    }

    void dropWithoutAPreview()
    {
        QFETCH(QString, dropped);
        QFETCH(QString, message);
        PreviewFixture f;
        f.LoadPreset();
        f.Drop({f.Movie("green.mov")});
        QVERIFY(QFile::exists(f.PreviewFile()));
        const QString path = dropped == "damaged.mov" ? f.Original(dropped) : f.Movie(dropped);
        if (dropped == "damaged.mov")
            f.shell.WriteFile(path, ReadAll(f.Original("green.mov")).left(300));
        f.Drop({path});

        QVERIFY(!QFile::exists(f.PreviewFile()));
        QCOMPARE(f.SizeText(), QString());
        QCOMPARE(f.Text("OpenFieldA1"), QString("0"));
        QTest::qWait(50);
        QCOMPARE(f.boxes.texts.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QVERIFY2(f.boxes.texts.first().startsWith(message), qPrintable(f.boxes.texts.first()));
        f.Handlers().TimerA1_Action();
        QVERIFY(!f.Enabled("SetButtonA1"));
        QVERIFY(!f.Enabled("CheckBoxA2"));
    }

    // A copy that cannot be put in place says why and leaves nothing behind.
    void aFailedCopyLeavesNoPreview()
    {
        PreviewFixture f;
        QVERIFY(QDir().mkpath(f.PreviewFile())); // a folder where the file must go
        f.Drop({f.Movie("green.mov")});

        QCOMPARE(f.boxes.texts.size(), 1);
        QVERIFY2(f.boxes.texts.first().startsWith("\"green.mov\" could not be used as the preview: "),
                 qPrintable(f.boxes.texts.first()));
        QCOMPARE(f.Text("OpenFieldA1"), QString("0"));
        QCOMPARE(f.SizeText(), QString());
        QCOMPARE(QDir(TheApp().dFdr11).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"Preview.mov"});
        QVERIFY(QFileInfo(f.PreviewFile()).isDir());
    }

    // A copy stopped on its way (the window goes, the program quits) leaves
    // the target as it was and no temporary file.
    void aStoppedCopyLeavesNothing()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("large.mov");
        // 60 MiB of raw video: many steps of the copy.
        const auto made = MovieFixtures::Run("ffmpeg", {"-nostdin", "-v", "error", "-f", "lavfi", "-i",
                                                        "testsrc=size=640x480:rate=25:duration=4", "-c:v", "rawvideo",
                                                        "-pix_fmt", "uyvy422", source});
        QCOMPARE(made.exitCode, 0);
        QDir().mkpath(dir.filePath("Preview"));
        const QString target = dir.filePath("Preview/Preview.mov");
        MovieFixtures::WriteAll(target, "the old preview");

        PreviewCopy copy;
        QSignalSpy finished(&copy, &PreviewCopy::Finished);
        QVERIFY(copy.Start(source, target));
        copy.Stop();
        QVERIFY(!copy.IsRunning());
        QCoreApplication::processEvents();
        QCOMPARE(finished.size(), 0);
        QCOMPARE(ReadAll(target), QByteArray("the old preview"));
        QCOMPARE(QDir(dir.filePath("Preview")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"Preview.mov"});

        // The next copy runs to its end.
        QVERIFY(copy.Start(source, target));
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(QFileInfo(target).size(), QFileInfo(source).size());
    }

    // Preview.mov left from an earlier run: "Set last" is offered, "Set" only
    // once "Set last" has armed it.
    void setLastArmsTheStoredPreview()
    {
        PreviewFixture f;
        f.Drop({f.Movie("green.mov")});
        f.window.reset();
        f.window = std::make_unique<Window1>();
        AttachPresets(*f.window, f.Db());
        f.LoadPreset();
        QCOMPARE(f.SizeText(), QString("No preview movie selected"));
        f.Handlers().TimerA1_Action();
        QVERIFY(f.Enabled("CheckBoxA2"));
        QVERIFY(!f.Enabled("SetButtonA1"));

        f.Box("CheckBoxA2").click();
        QVERIFY(!f.Box("CheckBoxA2").isChecked());
        QCOMPARE(f.SizeText(), QString("Width: 160 pixels\nHeight: 120 pixels"));
        QCOMPARE(f.Text("OpenFieldA1"), QString("1"));
        f.Handlers().TimerA1_Action();
        QVERIFY(f.Enabled("SetButtonA1"));

        // Without the file it disarms.
        QVERIFY(QFile::remove(f.PreviewFile()));
        f.Box("CheckBoxA2").click();
        QCOMPARE(f.SizeText(), QString());
        QCOMPARE(f.Text("OpenFieldA1"), QString("0"));
        QVERIFY(f.boxes.texts.isEmpty());

        // A damaged file disarms it too, and says why.
        f.shell.WriteFile(f.PreviewFile(), "no movie");
        f.Box("CheckBoxA2").click();
        QCOMPARE(f.Text("OpenFieldA1"), QString("0"));
        QCOMPARE(f.boxes.texts.size(), 1);
        QVERIFY(f.boxes.texts.first().startsWith("\"Preview.mov\" could not be used as the preview: "));
    }

    // "Set" is enabled only with Preview.mov, a loaded preset and an armed
    // preview, whatever enabled it before.
    void watcherEnablesSet_data()
    {
        QTest::addColumn<bool>("file");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("armed");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("all hold") << true << "2:03:09 PM" << "name-Logo" << "1" << true;
        QTest::newRow("no file") << false << "2:03:09 PM" << "name-Logo" << "1" << false;
        QTest::newRow("no key") << true << "" << "name-Logo" << "1" << false;
        QTest::newRow("no name") << true << "2:03:09 PM" << "" << "1" << false;
        QTest::newRow("not ready") << true << "2:03:09 PM" << "name-Logo" << "0" << false;
        QTest::newRow("never armed") << true << "2:03:09 PM" << "name-Logo" << "" << false;
    }

    void watcherEnablesSet()
    {
        QFETCH(bool, file);
        QFETCH(QString, time);
        QFETCH(QString, address);
        QFETCH(QString, armed);
        QFETCH(bool, enabled);
        PreviewFixture f;
        QDir().mkpath(TheApp().dFdr11);
        if (file)
            f.shell.WriteFile(f.PreviewFile(), "movie");
        f.Field("TimeField1").setText(time);
        f.Field("AddressField1").setText(address);
        f.Field("OpenFieldA1").setText(armed);
        f.Button("SetButtonA1").setEnabled(!enabled);
        f.Handlers().TimerA1_Action();
        QCOMPARE(f.Enabled("SetButtonA1"), enabled);
        QCOMPARE(f.Enabled("CheckBoxA2"), file);
    }

    // Set hands the preset's text and the preview's path to the viewer,
    // finds the text track and starts the watch; Close closes the preview.
    void setAndClose()
    {
        PreviewFixture f;
        // A data folder whose name holds a blank and a quote.
        const QString folder = f.originals.filePath("my \"previews\"");
        TheApp().dFdr11 = folder;
        f.LoadPreset("(c) Tambrelix 2026");
        f.Drop({f.Movie("green.mov")});
        // A tick of the watcher while the copy ran, on a busy machine,
        // disabled "Set"; the next enables it.
        f.Handlers().TimerA1_Action();
        QVERIFY(f.Enabled("SetButtonA1"));
        f.runner.Answer(ScriptNumber::QTTrackType, "video, sound ,text");
        f.runner.Answer(ScriptNumber::QTWinCount, "1");
        QGuiApplication::clipboard()->setText("something else");
        f.runner.Clear();

        f.Button("SetButtonA1").click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("(c) Tambrelix 2026"));
        QCOMPARE(f.ScriptsButCount(), (QList<int>{ScriptNumber::QTTextCopy, ScriptNumber::QTTrackType}));
        QCOMPARE(f.runner.ParametersOf(ScriptNumber::QTTextCopy),
                 QVariantList{QString(folder).replace("\"", "\\\"") + "/Preview.mov"});
        QCOMPARE(f.window->NthTrack, 3);
        QVERIFY(f.Enabled("GroupBoxA1"));
        QCOMPARE(f.Text("OpenFieldA2"), QString("1"));
        QVERIFY(f.Enabled("CloseButtonA1"));

        f.runner.Clear();
        f.Button("CloseButtonA1").click();
        QCOMPARE(f.ScriptsButCount(), QList<int>{ScriptNumber::QTCloseAll});
        QVERIFY(!f.Enabled("CloseButtonA1"));
    }

    // A Preview.mov that went bad after it was armed: "Set" says so as a
    // bad drop does, opens nothing and leaves the editor disabled.
    void setOnAPreviewGoneBad_data()
    {
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("reason");
        QTest::newRow("damaged") << "damaged" << "";
        QTest::newRow("sound only") << "song.mov" << "it has no picture";
    }

    void setOnAPreviewGoneBad()
    {
        QFETCH(QString, replacement);
        QFETCH(QString, reason);
        PreviewFixture f;
        f.LoadPreset();
        f.Drop({f.Movie("green.mov")});
        f.Handlers().TimerA1_Action();
        QVERIFY(f.Enabled("SetButtonA1"));
        const QByteArray bad = replacement == "damaged" ? ReadAll(f.PreviewFile()).left(300)
                                                        : ReadAll(f.Movie(replacement));
        f.shell.WriteFile(f.PreviewFile(), bad);
        f.runner.Clear();

        f.Button("SetButtonA1").click();
        QCOMPARE(f.boxes.texts.size(), 1);
        const QString expected = "\"Preview.mov\" could not be used as the preview: " + reason;
        QVERIFY2(f.boxes.texts.first().startsWith(expected), qPrintable(f.boxes.texts.first()));
        QVERIFY(f.ScriptsButCount().isEmpty());
        QVERIFY(!f.Enabled("GroupBoxA1"));
        QVERIFY(!f.Enabled("CloseButtonA1"));
        QCOMPARE(f.Text("OpenFieldA2"), QString());
        f.Handlers().TimerA1_Action();
        QVERIFY(!f.Enabled("SetButtonA1"));
    }

    // NthTrack is the number of the last track that reads "text".
    void textTrackSearch_data()
    {
        QTest::addColumn<QString>("types");
        QTest::addColumn<int>("track");
        QTest::newRow("video, sound, text") << "video, sound ,text" << 3;
        QTest::newRow("text, video, text") << "text,video,text" << 3;
        QTest::newRow("case and an inner blank") << "Te xt,video" << 1;
        QTest::newRow("no text") << "video,sound" << 9;
        QTest::newRow("nothing open") << "" << 9;
    }

    void textTrackSearch()
    {
        QFETCH(QString, types);
        QFETCH(int, track);
        PreviewFixture f;
        f.window->NthTrack = 9;
        f.runner.Answer(ScriptNumber::QTTrackType, types);
        f.runner.Clear();
        QVERIFY(f.window->Press("TrackUpdateA1"));
        QCOMPARE(f.window->NthTrack, track);
        QCOMPARE(f.runner.Scripts(), QList<int>{ScriptNumber::QTTrackType});
    }

    // The watcher's state table: the count is asked on every tick and acted
    // on only while a preview is watched.
    void watcherStates_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("editor");
        QTest::addColumn<bool>("quits");
        QTest::newRow("before Set") << "" << "0" << "" << "" << true << false;
        QTest::newRow("one window") << "1" << "1" << "" << "1" << true << false;
        QTest::newRow("closed") << "1" << "0" << Closed << "0" << false << true;
        QTest::newRow("empty count") << "1" << "" << Closed << "0" << false << true;
        QTest::newRow("blanks around 0") << "1" << " 0 " << Closed << "0" << false << true;
        QTest::newRow("two windows") << "1" << "2" << Foreign << "2" << false << true;
        QTest::newRow("many windows") << "1" << " 12" << Foreign << "2" << false << true;
        QTest::newRow("half a window") << "1" << "0.5" << "" << "1" << true << false;
        QTest::newRow("negative") << "1" << "-1" << "" << "1" << true << false;
        QTest::newRow("after closing") << "0" << "0" << "" << "0" << true << false;
        QTest::newRow("after a foreign movie") << "2" << "3" << "" << "2" << true << false;
    }

    void watcherStates()
    {
        QFETCH(QString, state);
        QFETCH(QString, count);
        QFETCH(QString, message);
        QFETCH(QString, next);
        QFETCH(bool, editor);
        QFETCH(bool, quits);
        PreviewFixture f;
        f.Field("OpenFieldA2").setText(state);
        f.EnableEditor();
        f.runner.Answer(ScriptNumber::QTWinCount, count);
        f.runner.Clear();

        f.Handlers().TimerA1_Action();
        QCOMPARE(f.boxes.texts, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(f.Text("OpenFieldA2"), next);
        QCOMPARE(f.Enabled("GroupBoxA1"), editor);
        QList<int> scripts{ScriptNumber::QTWinCount};
        if (quits)
            scripts << ScriptNumber::QTQuit;
        QCOMPARE(f.runner.Scripts(), scripts);
    }

    // A disabled editor comes back with the next tick that counts one window.
    void oneWindowEnablesTheEditor()
    {
        PreviewFixture f;
        f.Field("OpenFieldA2").setText("1");
        f.runner.Answer(ScriptNumber::QTWinCount, "1");
        QVERIFY(!f.Enabled("GroupBoxA1"));
        f.Handlers().TimerA1_Action();
        QVERIFY(f.Enabled("GroupBoxA1"));
    }

    // Ticks go on while the watcher's message is open: the closing is still
    // reported once, and the player quit once.
    void oneMessageWhileTimersTick_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("message");
        QTest::newRow("closed") << "0" << Closed;
        QTest::newRow("foreign movie") << "2" << Foreign;
    }

    void oneMessageWhileTimersTick()
    {
        QFETCH(QString, count);
        QFETCH(QString, message);
        PreviewFixture f;
        f.Field("OpenFieldA2").setText("1");
        f.runner.Answer(ScriptNumber::QTWinCount, count);
        f.boxes.onShow = [&] {
            f.Handlers().TimerA1_Action();
            QTest::qWait(600);
            f.Handlers().TimerA1_Action();
        };
        f.Handlers().TimerA1_Action();
        QCOMPARE(f.boxes.texts, QStringList{message});
        QCOMPARE(f.runner.Scripts().count(ScriptNumber::QTQuit), 1);
        QVERIFY(f.runner.Scripts().count(ScriptNumber::QTWinCount) >= 3);
    }
};

SHELL_TEST_MAIN(TestPreview)
#include "tst_Preview.moc"

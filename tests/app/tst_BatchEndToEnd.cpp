#include "app/Assembly.h"
#include "batch/BatchReport.h"
#include "batch/BatchList.h"
#include "mainwindow/ControlSelection.h"
#include "mainwindow/Window1.h"
#include "platform/movie/EditableMovie.h"
#include "platform/scripts/CompiledScriptRunner.h"
#include "platform/scripts/Scripts.h"
#include "platform/viewer/Viewer.h"
#include "presets/PresetTable.h"
#include "tests/platform/movie/MovieFixtures.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/BuiltResources.h"
#include "tests/support/EventHook.h"
#include "tests/support/RecordingMessageBox.h"
#include "widgets/TabPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QWindow>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

#include <memory>

using namespace MovieFixtures;

namespace {

const QString kWatermark = QString::fromUtf8("\u00a9 Tambrelix batch");

// The packets of every stream, each stream's copied out unchanged.
QStringList Media(const QString &path)
{
    QStringList media;
    for (int stream = 0; stream < StreamCount(path); ++stream)
        media.append(StreamMd5(path, stream));
    return media;
}


// The program's own assembly over a fresh data folder: the main window on
// its "Save/Export" page with a preset listed, the compiled scripts and the
// viewer. Message boxes are recorded, not shown.
class Program
{
public:
    Program()
    {
        RegisterScripts(runner, viewer, [](Rgb16 start) { return start; });
        InstallScriptRunner(&runner);
        if (!TheApp().Event_Open())
            qFatal("the application did not open");
        window = std::make_unique<Window1>();
        AttachSubsystems(*window, *TheApp().myDB2);
        window->Event_Open();
        if (!PresetTable(*TheApp().myDB2).InsertNew("Logo", kWatermark, QDateTime::currentDateTime(), 12345)
            || !window->Press("UpdateButton1"))
            qFatal("no preset listed");
        window->Find<TabPanel>("TabPanel1")->SetValue(1);
    }

    ~Program()
    {
        window.reset();
        InstallScriptRunner(nullptr);
    }

    // Drops movie files on the batch list as a file manager does.
    void Drop(const QStringList &paths)
    {
        QMimeData drag;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls.append(QUrl::fromLocalFile(path));
        drag.setUrls(urls);
        QWidget *target = List().viewport();
        QDragEnterEvent enter(QPoint(30, 30), Qt::CopyAction, &drag, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(30, 30), Qt::CopyAction, &drag, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }

    // Checks every row and chooses the preset.
    void Choose()
    {
        window->Find<QCheckBox>("CheckBoxB1")->setChecked(true);
        SelectRow(*window->Find<QComboBox>("PopupMenuB1"), 1);
    }

    QTreeWidget &List() { return *window->Find<QTreeWidget>("ListboxB1"); }
    QPushButton &BatchButton() { return *window->Find<QPushButton>("SaveBevelB1"); }

    ShellFixture shell;
    RecordingMessageBox boxes;
    Viewer viewer;
    CompiledScriptRunner runner;
    std::unique_ptr<Window1> window;
};

} // namespace

// The whole road of a batch run through the program's own assembly: the real
// main window, the compiled scripts and the viewer, on real movie files that
// outside readers check afterwards.
class TestBatchEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { UseBuiltResources(); }

    void stampsTheCheckedMoviesAndNamesThoseItCannot()
    {
        Program program;
        // Movies dropped on the list: two it stamps in place, a DV stream,
        // which cannot hold a text track, and a fragmented movie, which
        // cannot be changed in place.
        QTemporaryDir dir;
        const QString mov = Copy(dir, "h264_aac.mov");
        const QString mp4 = Copy(dir, "mpeg4_faststart.mp4");
        const QString dv = Copy(dir, "clip.dv");
        const QStringList movMedia = Media(mov);
        const QStringList mp4Media = Media(mp4);
        const QByteArray dvBytes = ReadAll(dv);
        const QString fragmented = Copy(dir, "fragmented.mp4");
        const QByteArray fragmentedBytes = ReadAll(fragmented);
        program.Drop({mov, dv, mp4, fragmented});
        QTRY_COMPARE(program.List().topLevelItemCount(), 4);

        program.Choose();
        QTRY_VERIFY_WITH_TIMEOUT(program.BatchButton().isEnabled(), 2500);
        program.BatchButton().click();

        // One report, after the last movie, naming those two alone; they are
        // byte for byte as they were.
        QVERIFY(program.boxes.texts.isEmpty());
        BatchReport *report = BatchReport::Opened();
        QVERIFY(report);
        QCOMPARE(report->SummaryText->text(), "2 of 4 movies could not be watermarked. Each was left as it was.");
        QCOMPARE(report->MovieList->topLevelItemCount(), 2);
        QCOMPARE(report->MovieList->topLevelItem(0)->text(0), dv);
        QVERIFY(report->MovieList->topLevelItem(0)->text(1).contains("DV"));
        QCOMPARE(report->MovieList->topLevelItem(1)->text(0), fragmented);
        QVERIFY(report->MovieList->topLevelItem(1)->text(1).contains("fragment"));
        report->OKButton->click();
        QCOMPARE(ReadAll(dv), dvBytes);
        QCOMPARE(ReadAll(fragmented), fragmentedBytes);
        QCOMPARE(program.viewer.WindowCount(), 0);

        // The others end with a text track holding the preset's text, read by
        // ffprobe, and every packet of their own streams as it was.
        for (const auto &[path, media] : {std::pair{mov, movMedia}, std::pair{mp4, mp4Media}}) {
            QCOMPARE(StreamCount(path), media.size() + 1);
            const int text = int(media.size());
            QCOMPARE(StreamFields(path, text, "codec_type"), QString("subtitle"));
            const QString decoded = DecodedText(path, text);
            QVERIFY2(decoded.contains(kWatermark), qPrintable(path + ": " + decoded));
            for (int stream = 0; stream < media.size(); ++stream)
                QCOMPARE(StreamMd5(path, stream), media[stream]);
        }
    }

    // What the user presses while the run lasts starts no run after it: keys
    // and clicks on the real windows during the run (Space on and on, the
    // batch button, the File menu's title, Escape), and a click that reached
    // the main window while the run's window was open but is handled only
    // once it has closed. Each movie ends with one text track.
    void inputDuringTheRunStartsNoRunAfterIt()
    {
        Program program;
        QTemporaryDir dir;
        QStringList movies;
        for (const char *name : {"one.mov", "two.mov", "three.mov"}) {
            const QString renamed = dir.filePath(name);
            QVERIFY(QFile::rename(Copy(dir, "h264_aac.mov"), renamed));
            movies.append(renamed);
        }
        program.Drop(movies);
        QTRY_COMPARE(program.List().topLevelItemCount(), 3);
        program.Choose();

        Window1 &window = *program.window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWindow &main = *window.windowHandle();
        QPushButton &batchButton = program.BatchButton();
        QTRY_VERIFY_WITH_TIMEOUT(batchButton.isEnabled(), 2500);
        const QPoint onButton = batchButton.mapTo(&window, batchButton.rect().center());
        QMenuBar &menus = *window.menuBar();
        const QPoint onFile = menus.mapTo(&window, menus.actionGeometry(menus.actions().first()).center());

        // Counts the run's windows, and acts while the first one is open and
        // as it closes.
        int progressWindows = 0;
        bool replayed = false;
        EventHook hook([&](QObject *object, QEvent *event) {
            if (object->objectName() != "BatchProgress" || !object->isWidgetType())
                return;
            if (event->type() == QEvent::Show) {
                ++progressWindows;
            } else if (event->type() == QEvent::Paint && !replayed && progressWindows == 1) {
                replayed = true;
                QWindow *front = QGuiApplication::focusWindow() ? QGuiApplication::focusWindow() : &main;
                for (int press = 0; press < 8; ++press)
                    QTest::keyClick(front, Qt::Key_Space);
                QTest::mouseClick(&main, Qt::LeftButton, {}, onButton);
                QTest::mouseClick(&main, Qt::LeftButton, {}, onFile);
                QTest::keyClick(QGuiApplication::focusWindow() ? QGuiApplication::focusWindow() : front,
                                Qt::Key_Escape);
            } else if (event->type() == QEvent::Close) {
                // Waiting in the queue while the window closes.
                for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                    QCoreApplication::postEvent(
                        &main, new QMouseEvent(type, onButton, main.mapToGlobal(onButton), Qt::LeftButton,
                                               type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                               Qt::NoModifier));
            }
        });
        QTest::mouseClick(&main, Qt::LeftButton, {}, onButton);
        QVERIFY(replayed);
        // Long enough for the batch list's timer to enable the button again.
        QTest::qWait(1500);
        QCOMPARE(progressWindows, 1);
        for (const QString &movie : movies)
            QCOMPARE(StreamCount(movie, "s"), 1);
        QVERIFY(program.boxes.texts.isEmpty());
        QVERIFY(!BatchReport::Opened());
    }
};

SHELL_TEST_MAIN(TestBatchEndToEnd)
#include "tst_BatchEndToEnd.moc"

#include "batch/FileExport.h"
#include "mainwindow/ControlSelection.h"
#include "platform/desktop/Paths.h"
#include "platform/export/ExportTask.h"
#include "batch/MovieExportService.h"
#include "platform/movie/EditableMovie.h"
#include "shell/MenuBar1.h"
#include "shell/WindowP.h"
#include "tests/batch/BatchFixture.h"
#include "widgets/TabPanel.h"

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// Answers the export dialog with a set choice (nothing: Cancel) and runs the
// export to its end without a window, recording what it was asked.
class RecordingExporter : public ExportPresenter
{
public:
    RecordingExporter() { InstallExportPresenter(this); }
    ~RecordingExporter() override { InstallExportPresenter(nullptr); }

    std::optional<ExportChoice> Choose(const QString &proposedFile, QSize pictureSize) override
    {
        proposed.append(proposedFile);
        sizes.append(pictureSize);
        return choice;
    }

    void Watch(ExportTask &task, const QString &fileName) override
    {
        watched.append(fileName);
        QSignalSpy finished(&task, &ExportTask::Finished);
        task.Start();
        finished.wait(60000);
    }

    std::optional<ExportChoice> choice;
    QStringList proposed;
    QList<QSize> sizes;
    QStringList watched;
};

}

class TestFileExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { UseBuiltPictures(); }

    // A row that cannot be exported is reported by one of three messages,
    // before any dialog shows.
    void unusableRowsAreReported_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty path") << "empty path" << "The path to the selected movie file is invalid.";
        QTest::newRow("relative path") << "relative path" << "The path to the selected movie file is invalid.";
        QTest::newRow("deleted") << "deleted" << "The selected movie file does not exist.";
        QTest::newRow("no movie any more") << "no movie" << "No movie has been selected";
    }

    void unusableRowsAreReported()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        BatchFixture fixture;
        RecordingExporter exporter;
        const QString movie = fixture.Movie("h264_aac.mov", "holiday.mov");
        fixture.Drop({movie});
        SelectRow(fixture.Batch(), 0);
        if (damage == "empty path")
            fixture.Row(0).setText(BatchColumn::Path, "");
        else if (damage == "relative path")
            fixture.Row(0).setText(BatchColumn::Path, "holiday.mov");
        else if (damage == "deleted")
            QFile::remove(movie);
        else
            MovieFixtures::WriteAll(movie, QByteArray(3000, 'x'));

        _FileExport_Action(*fixture.window);
        QCOMPARE(fixture.boxes.texts, QStringList({message}));
        QVERIFY(exporter.proposed.isEmpty());
    }

    // The dialog starts from "My Movie" in the default export folder, or on
    // the Desktop when the field is empty or its folder has gone; a cancel
    // there writes nothing and says nothing.
    void dialogStartsInTheExportFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("set") << "set";
        QTest::newRow("empty") << "";
        QTest::newRow("deleted") << "deleted";
    }

    void dialogStartsInTheExportFolder()
    {
        QFETCH(QString, folder);
        BatchFixture fixture;
        RecordingExporter exporter;
        QTemporaryDir exports;
        QString expected = DesktopFolder() + "/My Movie";
        if (folder == "set") {
            WindowP::Instance().DefaultFieldA1->setText(exports.path());
            expected = exports.filePath("My Movie");
        } else if (folder == "deleted") {
            const QString gone = exports.filePath("gone");
            QDir().mkdir(gone);
            WindowP::Instance().DefaultFieldA1->setText(gone);
            QDir().rmdir(gone);
        } else {
            WindowP::Instance().DefaultFieldA1->setText("");
        }
        fixture.Drop({fixture.Movie("h264_aac.mov")});
        SelectRow(fixture.Batch(), 0);

        _FileExport_Action(*fixture.window);
        QCOMPARE(exporter.proposed, QStringList({expected}));
        QCOMPARE(exporter.sizes, QList<QSize>({QSize(64, 48)}));
        QVERIFY(exporter.watched.isEmpty());
        QVERIFY(fixture.boxes.texts.isEmpty());
        QVERIFY(QDir(exports.path()).isEmpty());
    }

    // A movie of pixels that are not square is offered in the shape it is
    // shown in, so that a width gives the height it is exported at.
    void dialogOffersTheShownShape()
    {
        BatchFixture fixture;
        RecordingExporter exporter;
        fixture.Drop({fixture.Movie("clip.dv")});
        SelectRow(fixture.Batch(), 0);
        _FileExport_Action(*fixture.window);
        QCOMPARE(exporter.sizes, QList<QSize>({QSize(640, 480)})); // 720 x 480 pixels of 8:9
    }

    // File > Export, chosen from the menu, exports the selected row's movie
    // as it is on disk, checked or not: before a stamp without the text
    // track, after it with it.
    void exportsTheMovieAsItIsOnDisk()
    {
        BatchFixture fixture;
        RecordingExporter exporter;
        QTemporaryDir exports;
        const QString movie = fixture.Movie("h264_aac.mov");
        fixture.Drop({fixture.Movie("mpeg4_faststart.mp4"), movie});
        QAction *item = MenuBar1::Shared().Item("FileExport");
        // Disabled without a selected row, and on "Create/Edit".
        fixture.window->show();
        fixture.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fixture.window.get()));
        fixture.window->Find<TabPanel>("TabPanel1")->SetValue(1);
        MenuBar1::Shared().Refresh();
        QVERIFY(!item->isEnabled());
        SelectRow(fixture.Batch(), 1);
        fixture.window->Find<TabPanel>("TabPanel1")->SetValue(0);
        MenuBar1::Shared().Refresh();
        QVERIFY(!item->isEnabled());
        fixture.window->Find<TabPanel>("TabPanel1")->SetValue(1);
        MenuBar1::Shared().Refresh();
        QVERIFY(item->isEnabled());
        QVERIFY(!RowChecked(fixture.Row(1)));

        exporter.choice = ExportChoice{exports.filePath("before.mov"), {ExportFormat::QuickTimeCopy, 0, 0, true}};
        item->trigger();
        EditableMovie stamped;
        QVERIFY(stamped.Open(movie));
        QVERIFY(stamped.AddTextTrack("Stamp", DefaultTextTrackProperties(QSize(64, 48))) && stamped.Save());
        exporter.choice = ExportChoice{exports.filePath("after.mov"), {ExportFormat::QuickTimeCopy, 0, 0, true}};
        item->trigger();

        QCOMPARE(exporter.watched, QStringList({"before.mov", "after.mov"}));
        QVERIFY(fixture.boxes.texts.isEmpty());
        QCOMPARE(MovieFixtures::StreamCount(exports.filePath("before.mov"), "s"), 0);
        QCOMPARE(MovieFixtures::StreamCount(exports.filePath("after.mov"), "s"), 1);
    }
};

SHELL_TEST_MAIN(TestFileExport)
#include "tst_FileExport.moc"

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
#include "tests/support/RecordingMessageBox.h"
#include "widgets/TabPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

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
        ShellFixture shell;
        RecordingMessageBox boxes;
        Viewer viewer;
        CompiledScriptRunner runner;
        RegisterScripts(runner, viewer, [](Rgb16 start) { return start; });
        InstallScriptRunner(&runner);
        QVERIFY(TheApp().Event_Open());
        Window1 window;
        AttachSubsystems(window, *TheApp().myDB2);
        window.Event_Open();

        // A preset, listed and chosen for the batch.
        QVERIFY(PresetTable(*TheApp().myDB2).InsertNew("Logo", kWatermark, QDateTime::currentDateTime(), 12345));
        QVERIFY(window.Press("UpdateButton1"));
        window.Find<TabPanel>("TabPanel1")->SetValue(1);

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
        QMimeData drag;
        drag.setUrls({QUrl::fromLocalFile(mov), QUrl::fromLocalFile(dv), QUrl::fromLocalFile(mp4),
                      QUrl::fromLocalFile(fragmented)});
        auto &list = *window.Find<QTreeWidget>("ListboxB1");
        QDragEnterEvent enter(QPoint(30, 30), Qt::CopyAction, &drag, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &enter);
        QDropEvent drop(QPointF(30, 30), Qt::CopyAction, &drag, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &drop);
        QCOMPARE(list.topLevelItemCount(), 4);

        window.Find<QCheckBox>("CheckBoxB1")->setChecked(true);
        QVERIFY(SelectRow(*window.Find<QComboBox>("PopupMenuB1"), 1));
        auto &batchButton = *window.Find<QPushButton>("SaveBevelB1");
        QTRY_VERIFY_WITH_TIMEOUT(batchButton.isEnabled(), 2500);
        batchButton.click();

        // One report, after the last movie, naming those two alone; they are
        // byte for byte as they were.
        QVERIFY(boxes.texts.isEmpty());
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
        QCOMPARE(viewer.WindowCount(), 0);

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
        InstallScriptRunner(nullptr);
    }
};

SHELL_TEST_MAIN(TestBatchEndToEnd)
#include "tst_BatchEndToEnd.moc"

/*
 * Tests the export dialog and progress window, both as widgets on their own and through
 * ConvertMovieToFile, which opens them as modal windows and blocks until they close. The tests
 * cannot act after the call, so they queue the user's actions beforehand with WhenOpen. WhenOpen
 * polls the top-level widgets from the event loop until a visible window of the wanted type
 * appears. A nested WhenOpen is queued before the dialog's button is pressed, so the progress
 * window is already watched for when it opens. Recording message and caution fixtures capture what
 * would have been shown, so each test checks those texts and the files left in a temporary folder.
 */
#include "batch/ExportDialog.h"
#include "batch/ExportProgressWindow.h"
#include "batch/MovieExportService.h"
#include "platform/desktop/WindowPosition.h"
#include "platform/export/ExportTask.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/RecordingCautionDialog.h"
#include "tests/support/RecordingMessageBox.h"

#include <QApplication>
#include <QRegularExpression>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

#include <functional>

namespace {

// Source movie built from the EXPORT_FIXTURES macro at compile time; exportShowsProgressUntilDone
// expects it to export without error.
const QString kGreen = QStringLiteral(EXPORT_FIXTURES "/green.mov");

template <typename Control>
Control *Find(const QWidget &window, const char *name)
{
    // findChild searches all descendants by object name; qFatal stops the whole run with the
    // missing name instead of leaving a null pointer to crash later.
    auto *control = window.findChild<Control *>(QString::fromLatin1(name));
    if (!control)
        qFatal("no control %s", name);
    return control;
}

// Runs `act` on the modal window of type Window once it is open.
template <typename Window>
void WhenOpen(std::function<void(Window &)> act)
{
    // A zero timer fires only once the event loop runs, which is inside the modal window's own
    // loop; act is copied into each rescheduled lambda.
    QTimer::singleShot(0, [act] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<Window *>(widget); window && window->isVisible()) {
                // Only the first visible match is acted on, and the early return stops the
                // polling, so act runs once.
                act(*window);
                return;
            }
        }
        // No window yet, so poll again on the next pass; if the window never opens, this keeps
        // rescheduling.
        WhenOpen<Window>(act);
    });
}

QStringList Files(const QString &folder)
{
    // Hidden files are listed too, so a leftover partial output would still be counted; sorting by
    // name makes the list comparable.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}

class TestExportWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Window titles are expected to start with this name followed by a colon.
        TheApp().AppTitle = QStringLiteral("Tambrelix");
    }

    // The dialog starts from the proposed name in its folder with MPEG-4;
    // the extension follows the format, and each format brings its quality
    // range; a copy takes no settings.
    void dialogChoosesFormatNameAndSettings()
    {
        QTemporaryDir dir;
        // The proposed name has no extension; the dialog adds the one that matches the format.
        ExportDialog dialog(dir.filePath("My Movie"), QSize(320, 240));
        QCOMPARE(dialog.NameField, Find<QLineEdit>(dialog, "NameField"));
        QCOMPARE(Find<QLineEdit>(dialog, "NameField")->text(), QStringLiteral("My Movie"));
        ExportChoice choice = dialog.Choice();
        QCOMPARE(choice.target, dir.filePath("My Movie.mp4"));
        QVERIFY(choice.settings.format == ExportFormat::Mpeg4H264Aac);
        // Width 0 goes with the disabled width field, meaning no width was chosen.
        QCOMPARE(choice.settings.width, 0);
        QCOMPARE(choice.settings.quality, 23);
        QVERIFY(choice.settings.sound);
        QVERIFY(!Find<QSpinBox>(dialog, "WidthField")->isEnabled());

        auto *format = Find<QComboBox>(dialog, "FormatMenu");
        format->setCurrentIndex(2);
        QCOMPARE(Find<QSpinBox>(dialog, "QualityField")->minimum(), 1);
        QCOMPARE(Find<QSpinBox>(dialog, "QualityField")->maximum(), 31);
        Find<QSpinBox>(dialog, "QualityField")->setValue(7);
        Find<QComboBox>(dialog, "SizeMenu")->setCurrentIndex(1);
        QVERIFY(Find<QSpinBox>(dialog, "WidthField")->isEnabled());
        Find<QSpinBox>(dialog, "WidthField")->setValue(160);
        // The height follows the 320 x 240 picture's shape: 160 * 240 / 320 = 120.
        QCOMPARE(Find<QLabel>(dialog, "HeightText")->text(), QStringLiteral("x 120"));
        Find<QCheckBox>(dialog, "SoundCheck")->setChecked(false);
        Find<QLineEdit>(dialog, "NameField")->setText("Holiday");
        choice = dialog.Choice();
        QCOMPARE(choice.target, dir.filePath("Holiday.mov"));
        QVERIFY(choice.settings.format == ExportFormat::QuickTimeProRes);
        QCOMPARE(choice.settings.width, 160);
        QCOMPARE(choice.settings.quality, 7);
        QVERIFY(!choice.settings.sound);

        // Index 3 is the copy format, which disables quality, size and sound.
        format->setCurrentIndex(3);
        QVERIFY(!Find<QSpinBox>(dialog, "QualityField")->isEnabled());
        QVERIFY(!Find<QComboBox>(dialog, "SizeMenu")->isEnabled());
        QVERIFY(!Find<QCheckBox>(dialog, "SoundCheck")->isEnabled());
        QVERIFY(dialog.Choice().settings.format == ExportFormat::QuickTimeCopy);

        // A name without a file in it cannot be exported to.
        for (const char *name : {"", "  ", "a/b", ".."}) {
            // In order: empty, blank, a path with a separator, and a parent-folder reference; the
            // name is printed if the check fails.
            Find<QLineEdit>(dialog, "NameField")->setText(name);
            QVERIFY2(!Find<QPushButton>(dialog, "ExportButton")->isEnabled(), name);
        }
    }

    // An existing file is replaced only after the user agrees.
    void existingFileNeedsAgreement()
    {
        QTemporaryDir dir;
        // An empty file under the dialog's default target name, so pressing Export hits an
        // existing file.
        QFile existing(dir.filePath("My Movie.mp4"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        // Answers no until answerYes is set, as the first click shows.
        RecordingCautionDialog question;
        QPointer<ExportDialog> dialog = new ExportDialog(dir.filePath("My Movie"), QSize(320, 240));
        QSignalSpy chosen(dialog.data(), &ExportDialog::Chosen);
        dialog->show();
        QTest::mouseClick(Find<QPushButton>(*dialog, "ExportButton"), Qt::LeftButton);
        QCOMPARE(question.messages, QStringList({"\"My Movie.mp4\" already exists.  Do you want to replace it?"}));
        QVERIFY(dialog->isVisible());
        QCOMPARE(chosen.size(), 0);
        question.answerYes = true;
        QTest::mouseClick(Find<QPushButton>(*dialog, "ExportButton"), Qt::LeftButton);
        QCOMPARE(chosen.size(), 1);
        // The dialog may already be deleted, so a null pointer counts as closed.
        QVERIFY(!dialog || !dialog->isVisible());
        QTRY_VERIFY(dialog.isNull()); // discarded when closed
    }

    // Both windows are titled from the program's name, modal, above the main
    // window, and Escape in them cancels.
    void windowsAreFramedLikeEveryDialog()
    {
        ShellFixture fixture;
        // Set again after ShellFixture is built, so the expected titles hold whatever the fixture
        // sets.
        TheApp().AppTitle = QStringLiteral("Tambrelix");
        MoveContentTo(ShellFixture::MainWindow(), 301, 200);
        QTemporaryDir dir;
        RecordingMessageBox messages;
        QStringList titles;
        QList<QPoint> places;
        bool modal = true;
        // Records each window's title and content position, and keeps modal true only while every
        // window is application-modal.
        auto note = [&](QWidget &window) {
            titles.append(window.windowTitle());
            places.append(ContentPosition(window));
            modal = modal && window.windowModality() == Qt::ApplicationModal;
        };
        // The progress window's action is queued before Return starts the export, so polling for
        // it has already begun.
        WhenOpen<ExportDialog>([&](ExportDialog &dialog) {
            note(dialog);
            WhenOpen<ExportProgressWindow>([&](ExportProgressWindow &window) {
                note(window);
                // Escape in the progress window cancels the running export.
                QTest::keyClick(&window, Qt::Key_Escape);
            });
            QTest::keyClick(dialog.NameField, Qt::Key_Return);
        });
        // A cancelled export makes ConvertMovieToFile return false.
        QVERIFY(!ConvertMovieToFile(kGreen, QSize(320, 240), dir.filePath("My Movie")));
        QCOMPARE(titles, QStringList({"Tambrelix: Exporting a movie", "Tambrelix: Exporting"}));
        // Centred on the 760 pixels wide main window, 56 above it.
        QCOMPARE(places, QList<QPoint>({QPoint(301 + (760 - ExportDialog::ContentWidth) / 2, 200 - 56),
                                        QPoint(301 + (760 - ExportProgressWindow::ContentWidth) / 2, 200 - 56)}));
        QVERIFY(modal);
        QVERIFY(Files(dir.path()).isEmpty()); // Escape stopped the export
        QVERIFY(messages.texts.isEmpty());

        // Second round: Escape in the dialog cancels before any export starts.
        WhenOpen<ExportDialog>([](ExportDialog &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
        QVERIFY(!ConvertMovieToFile(kGreen, QSize(320, 240), dir.filePath("My Movie")));
        QVERIFY(Files(dir.path()).isEmpty());
        // Hidden so the main window does not stay visible in later tests, such as the check after
        // an export that every top-level widget is hidden.
        ShellFixture::MainWindow().hide();
    }

    // Cancel in the dialog writes nothing and shows nothing.
    void cancelInTheDialogLeavesNothing()
    {
        QTemporaryDir dir;
        RecordingMessageBox messages;
        WhenOpen<ExportDialog>([](ExportDialog &dialog) {
            QTest::mouseClick(Find<QPushButton>(dialog, "CancelButton"), Qt::LeftButton);
        });
        QVERIFY(!ConvertMovieToFile(kGreen, QSize(320, 240), dir.filePath("My Movie")));
        QVERIFY(Files(dir.path()).isEmpty());
        QVERIFY(messages.texts.isEmpty());
    }

    // Through both windows: the progress window follows the export and
    // closes when it ends, leaving the new file and no message.
    void exportShowsProgressUntilDone()
    {
        QTemporaryDir dir;
        RecordingMessageBox messages;
        // Starting below any bar value means even a single 0 would be recorded.
        int highest = -1;
        WhenOpen<ExportDialog>([&highest](ExportDialog &dialog) {
            Find<QComboBox>(dialog, "FormatMenu")->setCurrentIndex(1);
            WhenOpen<ExportProgressWindow>([&highest](ExportProgressWindow &window) {
                auto *bar = Find<QProgressBar>(window, "ProgressBar");
                QObject::connect(bar, &QProgressBar::valueChanged, [&highest](int value) {
                    highest = std::max(highest, value);
                });
            });
            QTest::mouseClick(Find<QPushButton>(dialog, "ExportButton"), Qt::LeftButton);
        });
        QVERIFY(ConvertMovieToFile(kGreen, QSize(320, 240), dir.filePath("My Movie")));
        QCOMPARE(Files(dir.path()), QStringList({"My Movie.mov"}));
        QVERIFY(messages.texts.isEmpty());
        // The bar reached 1000, the value it shows when the export has ended.
        QCOMPARE(highest, 1000);
        // Both windows must have closed by the time ConvertMovieToFile returns.
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY(!widget->isVisible());
    }

    // Cancel in the progress window stops the export, which leaves nothing
    // and says nothing; the window stays until it has stopped.
    void cancelInTheProgressWindowLeavesNothing()
    {
        QTemporaryDir dir;
        RecordingMessageBox messages;
        bool stayedWhileStopping = false;
        WhenOpen<ExportDialog>([&stayedWhileStopping](ExportDialog &dialog) {
            WhenOpen<ExportProgressWindow>([&stayedWhileStopping](ExportProgressWindow &window) {
                auto *cancel = Find<QPushButton>(window, "CancelButton");
                QTest::mouseClick(cancel, Qt::LeftButton);
                // Measured straight after the click, before the export has stopped: the window is
                // still open, Cancel is disabled and the time text reads "Cancelling...".
                stayedWhileStopping = window.isVisible() && !cancel->isEnabled()
                                      && Find<QLabel>(window, "TimeLeftText")->text() == "Cancelling...";
            });
            QTest::mouseClick(Find<QPushButton>(dialog, "ExportButton"), Qt::LeftButton);
        });
        QVERIFY(!ConvertMovieToFile(kGreen, QSize(320, 240), dir.filePath("My Movie")));
        QVERIFY(stayedWhileStopping);
        QVERIFY(Files(dir.path()).isEmpty());
        QVERIFY(messages.texts.isEmpty());
    }

    // A failed export says why in a message box.
    void failureShowsItsReason()
    {
        QTemporaryDir dir;
        const QString broken = dir.filePath("broken.mov");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 2048 bytes of 'x' are not a movie, so the export fails.
        file.write(QByteArray(2048, 'x'));
        file.close();
        RecordingMessageBox messages;
        WhenOpen<ExportDialog>([](ExportDialog &dialog) {
            QTest::mouseClick(Find<QPushButton>(dialog, "ExportButton"), Qt::LeftButton);
        });
        QVERIFY(!ConvertMovieToFile(broken, QSize(320, 240), dir.filePath("My Movie")));
        QCOMPARE(messages.texts.size(), 1);
        // The message names the target with the default .mp4 extension, then gives the reason.
        QVERIFY2(messages.texts[0].startsWith("\"My Movie.mp4\" cannot be exported: "), qPrintable(messages.texts[0]));
        // Only the source is left; the failed export left no output file.
        QCOMPARE(Files(dir.path()), QStringList({"broken.mov"}));
    }

    // A movie whose media end early is exported, then the user is told.
    void mediaEndingEarlyIsTold()
    {
        QTemporaryDir dir;
        RecordingMessageBox messages;
        WhenOpen<ExportDialog>([](ExportDialog &dialog) {
            QTest::mouseClick(Find<QPushButton>(dialog, "ExportButton"), Qt::LeftButton);
        });
        QVERIFY(ConvertMovieToFile(QStringLiteral(EXPORT_FIXTURES "/cut.mov"), QSize(320, 240), dir.filePath("My Movie")));
        QCOMPARE(Files(dir.path()), QStringList({"My Movie.mp4"}));
        QCOMPARE(messages.texts.size(), 1);
        // Each exported length may be anywhere from 1.0 to 1.9 s, so only the tenths digit is left
        // open.
        const QRegularExpression told("^The media of \"cut\\.mov\" ended at 1\\.5 s of 3 s\\.  The exported movie holds "
                                      "1\\.\\d s of video and 1\\.\\d s of sound\\.$");
        QVERIFY2(told.match(messages.texts[0]).hasMatch(), qPrintable(messages.texts[0]));
    }

    void timeLeft_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<QString>("text");
        // Rows, as fraction done and milliseconds elapsed. For "seconds", 0.25 after 10 s gives 40
        // s in all and 30 s left; for "one second", 0.9 after 9 s gives 10 s in all, so 1 s left
        // in the singular. For "minutes", 0.1 after 60 s leaves 540 s, which is 9 minutes. For
        // "hours", 0.02 after 120 s leaves 5880 s, which is 1 h 38 min. The two early rows are too
        // little progress or too little time to estimate.
        QTest::newRow("too early") << 0.005 << qint64(5000) << "Estimating the time left...";
        QTest::newRow("too soon") << 0.5 << qint64(500) << "Estimating the time left...";
        QTest::newRow("seconds") << 0.25 << qint64(10000) << "About 30 seconds left";
        QTest::newRow("one second") << 0.9 << qint64(9000) << "About 1 second left";
        QTest::newRow("minutes") << 0.1 << qint64(60000) << "About 9 minutes left";
        QTest::newRow("hours") << 0.02 << qint64(120000) << "About 1 h 38 min left";
        QTest::newRow("done") << 1.0 << qint64(9000) << "";
    }

    void timeLeft()
    {
        QFETCH(double, fraction);
        QFETCH(qint64, elapsed);
        QFETCH(QString, text);
        // TimeLeft is static, so it is checked without opening a window.
        QCOMPARE(ExportProgressWindow::TimeLeft(fraction, elapsed), text);
    }
};

SHELL_TEST_MAIN(TestExportWindows)
#include "tst_ExportWindows.moc"

/*
 * Qt Test cases that drive the export dialog and the export progress window, either by building an
 * ExportDialog directly or by calling ConvertMovieToFile, which blocks while its modal windows are
 * open. WhenOpen queues timer callbacks that find the open modal window and click its controls,
 * and Find reaches each control by object name. The Recording dialog and message-box helpers
 * capture what the user would have been asked or told. Each case uses its own QTemporaryDir, so
 * listing it afterwards shows exactly which files an export left behind.
 */
#include "platform/export/ExportTask.h"
#include "platform/exportui/ExportDialog.h"
#include "platform/exportui/ExportProgressWindow.h"
#include "platform/exportui/MovieExportService.h"
#include "tests/support/RecordingCautionDialog.h"
#include "tests/support/RecordingMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Fixture path built at compile time from the EXPORT_FIXTURES macro.
const QString kGreen = QStringLiteral(EXPORT_FIXTURES "/green.mov");

// Looks up a child by type and object name and aborts the whole run with qFatal if there is none,
// so a renamed control fails at once instead of through a null pointer.
template <typename Control>
Control *Find(const QWidget &window, const char *name)
{
    auto *control = window.findChild<Control *>(QString::fromLatin1(name));
    if (!control)
        qFatal("no control %s", name);
    return control;
}

// Runs `act` on the modal window of type Window once it is open.
template <typename Window>
void WhenOpen(std::function<void(Window &)> act)
{
    // A zero-delay timer fires only once the event loop runs again, which here is inside the modal
    // window's own loop; if no matching window is visible yet, the callback queues itself again
    // and keeps polling.
    QTimer::singleShot(0, [act] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            // Only visible windows count, so a hidden window left over from an earlier case is
            // skipped.
            if (auto *window = qobject_cast<Window *>(widget); window && window->isVisible()) {
                act(*window);
                return;
            }
        }
        WhenOpen<Window>(act);
    });
}

QStringList Files(const QString &folder)
{
    // Hidden files are listed as well, and sorting by name keeps comparisons with literal lists
    // stable.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}

// Each slot makes its own temporary folder, which is deleted when the slot returns.
class TestExportWindows : public QObject
{
    Q_OBJECT

private slots:
    // The dialog starts from the proposed name in its folder with MPEG-4;
    // the extension follows the format, and each format brings its quality
    // range; a copy takes no settings.
    void dialogChoosesFormatNameAndSettings()
    {
        QTemporaryDir dir;
        // Takes the proposed path without an extension and the source frame size, 320x240.
        ExportDialog dialog(dir.filePath("My Movie"), QSize(320, 240));
        QCOMPARE(Find<QLineEdit>(dialog, "NameField")->text(), QStringLiteral("My Movie"));
        ExportChoice choice = dialog.Choice();
        QCOMPARE(choice.target, dir.filePath("My Movie.mp4"));
        QVERIFY(choice.settings.format == ExportFormat::Mpeg4H264Aac);
        // Width 0 goes with a disabled width field in the initial size choice.
        QCOMPARE(choice.settings.width, 0);
        QCOMPARE(choice.settings.quality, 23);
        QVERIFY(choice.settings.sound);
        QVERIFY(!Find<QSpinBox>(dialog, "WidthField")->isEnabled());

        auto *format = Find<QComboBox>(dialog, "FormatMenu");
        // Index 2 is the ProRes entry, as the format check below confirms.
        format->setCurrentIndex(2);
        QCOMPARE(Find<QSpinBox>(dialog, "QualityField")->minimum(), 1);
        QCOMPARE(Find<QSpinBox>(dialog, "QualityField")->maximum(), 31);
        Find<QSpinBox>(dialog, "QualityField")->setValue(7);
        Find<QComboBox>(dialog, "SizeMenu")->setCurrentIndex(1);
        QVERIFY(Find<QSpinBox>(dialog, "WidthField")->isEnabled());
        Find<QSpinBox>(dialog, "WidthField")->setValue(160);
        // Height keeps the source aspect ratio: 160 * 240 / 320 = 120.
        QCOMPARE(Find<QLabel>(dialog, "HeightText")->text(), QStringLiteral("x 120"));
        Find<QCheckBox>(dialog, "SoundCheck")->setChecked(false);
        Find<QLineEdit>(dialog, "NameField")->setText("Holiday");
        choice = dialog.Choice();
        // The extension follows the format: .mov for ProRes where MPEG-4 gave .mp4.
        QCOMPARE(choice.target, dir.filePath("Holiday.mov"));
        QVERIFY(choice.settings.format == ExportFormat::QuickTimeProRes);
        QCOMPARE(choice.settings.width, 160);
        QCOMPARE(choice.settings.quality, 7);
        QVERIFY(!choice.settings.sound);

        // Index 3, a plain copy, disables every setting that would change the movie.
        format->setCurrentIndex(3);
        QVERIFY(!Find<QSpinBox>(dialog, "QualityField")->isEnabled());
        QVERIFY(!Find<QComboBox>(dialog, "SizeMenu")->isEnabled());
        QVERIFY(!Find<QCheckBox>(dialog, "SoundCheck")->isEnabled());
        QVERIFY(dialog.Choice().settings.format == ExportFormat::QuickTimeCopy);

        // A name without a file in it cannot be exported to.
        for (const char *name : {"", "  ", "a/b", ".."}) {
            Find<QLineEdit>(dialog, "NameField")->setText(name);
            QVERIFY2(!Find<QPushButton>(dialog, "ExportButton")->isEnabled(), name);
        }
    }

    // An existing file is replaced only after the user agrees.
    void existingFileNeedsAgreement()
    {
        QTemporaryDir dir;
        // Occupies the target the dialog proposes by default, "My Movie.mp4".
        QFile existing(dir.filePath("My Movie.mp4"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        RecordingCautionDialog question;
        ExportDialog dialog(dir.filePath("My Movie"), QSize(320, 240));
        dialog.show();
        QTest::mouseClick(Find<QPushButton>(dialog, "ExportButton"), Qt::LeftButton);
        QCOMPARE(question.messages, QStringList({"\"My Movie.mp4\" already exists.  Do you want to replace it?"}));
        // With the recorder's initial answer, the refusal keeps the dialog open and its result
        // stays Rejected.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        question.answerYes = true;
        QTest::mouseClick(Find<QPushButton>(dialog, "ExportButton"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
    }

    // Cancel in the dialog writes nothing and shows nothing.
    void cancelInTheDialogLeavesNothing()
    {
        QTemporaryDir dir;
        RecordingMessageBox messages;
        // Must be queued before ConvertMovieToFile, because that call does not return while the
        // dialog is modal.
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
        int highest = -1;
        // highest is captured by reference, which works because ConvertMovieToFile returns before
        // this slot's locals go away.
        WhenOpen<ExportDialog>([&highest](ExportDialog &dialog) {
            // Index 1 gives a .mov target, as the file list below shows.
            Find<QComboBox>(dialog, "FormatMenu")->setCurrentIndex(1);
            // Queued before the click, because clicking Export starts the export and opens the
            // progress window modally.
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
        // 1000 is the value the bar reaches when the export completes.
        QCOMPARE(highest, 1000);
        // No top-level window may still be showing once the export has returned.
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
                // Read straight after the click, so the state seen is the one while the export is
                // still stopping.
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
        // 2048 bytes of 'x' make a file that is not a movie, so the export must fail.
        const QString broken = dir.filePath("broken.mov");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2048, 'x'));
        file.close();
        RecordingMessageBox messages;
        WhenOpen<ExportDialog>([](ExportDialog &dialog) {
            QTest::mouseClick(Find<QPushButton>(dialog, "ExportButton"), Qt::LeftButton);
        });
        QVERIFY(!ConvertMovieToFile(broken, QSize(320, 240), dir.filePath("My Movie")));
        QCOMPARE(messages.texts.size(), 1);
        // Only the prefix is compared, since the reason text after it comes from the failing
        // export.
        QVERIFY2(messages.texts[0].startsWith("\"My Movie.mp4\" cannot be exported: "), qPrintable(messages.texts[0]));
        // Only the source remains; the failed export leaves no output behind.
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
        // Still returns true, because a movie whose media end early is exported rather than
        // refused.
        QVERIFY(ConvertMovieToFile(QStringLiteral(EXPORT_FIXTURES "/cut.mov"), QSize(320, 240), dir.filePath("My Movie")));
        QCOMPARE(Files(dir.path()), QStringList({"My Movie.mp4"}));
        QCOMPARE(messages.texts, QStringList({"The media of \"cut.mov\" ended at 1.5 s of 3 s.  The exported movie holds "
                                              "those 1.5 s only."}));
    }

    // Elapsed is in milliseconds. For example, 0.25 done after 10 s gives a total of 40 s, so 30 s
    // remain. 0.02 after 120 s gives 6000 s in total, so 5880 s remain, which is 98 min, shown as
    // 1 h 38 min. The first two rows are either too little done or too little time elapsed to
    // estimate, and a finished export shows no text.
    void timeLeft_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<QString>("text");
        QTest::newRow("too early") << 0.005 << qint64(5000) << "Estimating the time left...";
        QTest::newRow("too soon") << 0.5 << qint64(500) << "Estimating the time left...";
        QTest::newRow("seconds") << 0.25 << qint64(10000) << "About 30 seconds left";
        // 0.9 done after 9 s leaves 1 s, shown with the singular "second".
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

// Creates the QApplication that the widget tests need, then runs every slot in declaration order.
QTEST_MAIN(TestExportWindows)
#include "tst_ExportWindows.moc"

#include "batch/BatchReport.h"
#include "batch/BatchRun.h"
#include "player/ScriptItems.h"
#include "shell/MenuBar1.h"
#include "presets/TextTrackSettingsBuilder.h"
#include "tests/batch/BatchFixture.h"
#include "tests/support/EventHook.h"
#include "tests/support/ImageBounds.h"
#include "widgets/TabPanel.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

namespace {

namespace N = ScriptNumber;

// The open report: its summary line, then each row as "movie | reason".
QStringList Report()
{
    BatchReport *report = BatchReport::Opened();
    if (!report)
        return {};
    QStringList lines{report->SummaryText->text()};
    for (int row = 0; row < report->MovieList->topLevelItemCount(); ++row)
        lines.append(report->MovieList->topLevelItem(row)->text(0) + " | "
                     + report->MovieList->topLevelItem(row)->text(1));
    return lines;
}

void CloseReport()
{
    BatchReport::Opened()->OKButton->click();
    QTRY_VERIFY(!BatchReport::Opened());
}

QString ScriptName(int script)
{
    static const QMap<int, QString> names{
        {N::QTCloseAll, "QTCloseAll"}, {N::QTTextCopy, "QTTextCopy"}, {N::QTTrackType, "QTTrackType"},
        {N::QTText, "QTText"},         {N::QTTextF1, "QTTextF1"},     {N::QTTextF2, "QTTextF2"},
        {N::QTTextR1, "QTTextR1"},     {N::QTTextR2, "QTTextR2"},     {N::QTTextR3, "QTTextR3"},
        {N::QTCloseSave, "QTCloseSave"}};
    return names.value(script, QString::number(script));
}

// Every script the run ran, in order, with its parameters; QTText shows only
// its track number.
QStringList Log(const RecordingScriptRunner &runner)
{
    QStringList log;
    QMap<int, int> runs;
    for (int script : runner.Scripts()) {
        QVariantList parameters = runner.ParametersOf(script, runs[script]++);
        QStringList texts;
        for (const QVariant &parameter : parameters.mid(0, script == N::QTText ? 1 : parameters.size()))
            texts.append(parameter.toString());
        log.append(ScriptName(script) + (texts.isEmpty() ? "" : "(" + texts.join(',') + ")"));
    }
    return log;
}

QStringList Texts(const QVariantList &parameters)
{
    QStringList texts;
    for (const QVariant &parameter : parameters)
        texts.append(parameter.toString());
    return texts;
}

// Where text is drawn in a cell of a list: the pixels of another colour than
// the cell's most common one.
QRect InkOf(QTreeWidget &list, const QModelIndex &index)
{
    const QImage cell = list.viewport()->grab(list.visualRect(index)).toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            ++counts[cell.pixel(x, y)];
    QRgb background = 0;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count)
        if (count.value() > counts.value(background))
            background = count.key();
    return BoundsWhere(cell, [background](const QColor &colour) { return colour.rgb() != background; });
}

// A fixture with a preset chosen for the batch and rows listed.
class RunFixture : public BatchFixture
{
public:
    explicit RunFixture(const QMap<QString, QString> &style = {}, const QString &text = "(c) Tambrelix")
    {
        Add("Stamp", "d1", "t1", style, text);
        if (!window->Press("UpdateButton1") || !SelectRow(Popup("PopupMenuB1"), 1))
            qFatal("no preset chosen");
    }

    // Presses the batch button as a user would once the timer has enabled it;
    // the run itself tests neither the rows nor the chooser.
    void Run()
    {
        runner.Clear();
        Button("SaveBevelB1").setEnabled(true);
        Button("SaveBevelB1").click();
    }
};

} // namespace

// The batch run's scripts, in order, against the recording runner, and its
// report of the movies it could not stamp.
class TestBatchRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { UseBuiltPictures(); }

    // Unchecked rows and rows whose file is gone are passed over, in list order.
    void stampsEveryCheckedMovieThatIsThere()
    {
        RunFixture f;
        const QString one = f.Movie("h264_aac.mov", "one.mov");
        const QString gone = f.Movie("h264_aac.mov", "gone.mov");
        const QString unchecked = f.Movie("clip.3gp");
        const QString three = f.Movie("mpeg4_faststart.mp4");
        f.Drop({one, gone, unchecked, three});
        f.Check(0);
        f.Check(1);
        f.Check(3);
        QFile::remove(gone);
        SelectRow(f.Batch(), 3);
        f.window->NthTrack = 7; // the preview's track plays no part
        f.runner.Queue(N::QTTrackType, "video, sound, text");
        f.runner.Queue(N::QTTrackType, "text,video,Text");
        f.Run();

        QCOMPARE(Log(f.runner), QStringList({"QTCloseAll", "QTTextCopy(" + one + ")", "QTTrackType", "QTText(3)",
                                             "QTCloseSave", "QTCloseAll", "QTTextCopy(" + three + ")",
                                             "QTTrackType", "QTText(3)", "QTCloseSave", "QTCloseAll"}));
        QCOMPARE(Texts(f.runner.ParametersOf(N::QTText, 0)), BuildTextTrackSettings(3, *f.window));
        QCOMPARE(Texts(f.runner.ParametersOf(N::QTText, 0)).size(), 24);
        QCOMPARE(f.window->NthTrack, 7);
        QVERIFY(f.boxes.texts.isEmpty());
        // The list stays as it was.
        QCOMPARE(f.Batch().topLevelItemCount(), 4);
        QVERIFY(RowChecked(f.Row(0)) && RowChecked(f.Row(3)) && !RowChecked(f.Row(2)));
        // The checked movie that is gone is named once the run is over.
        QCOMPARE(Report(), QStringList({"1 of 3 movies could not be watermarked. It was left as it was.",
                                        gone + " | \"gone.mov\" cannot be watermarked: it is no longer there."}));
        CloseReport();
    }

    // Movies renamed or deleted since they were listed count among the
    // movies of the run and are named in its report with the others.
    void goneMoviesAreNamedWithTheFailures()
    {
        RunFixture f;
        QStringList rows;
        for (int row = 0; row < 7; ++row)
            rows.append(f.Movie("h264_aac.mov", QString("movie %1.mov").arg(row)));
        rows.append(f.Movie("clip.3gp")); // not checked, and gone: not the run's
        f.Drop(rows);
        f.Box("CheckBoxB1").setChecked(true);
        f.Check(7, false);
        QVERIFY(QFile::rename(rows[2], rows[2] + ".old"));
        QVERIFY(QFile::remove(rows[5]));
        QVERIFY(QFile::remove(rows[7]));
        f.runner.QueueFailure(N::QTCloseSave, "");
        f.runner.QueueFailure(N::QTCloseSave, "\"movie 1.mov\" cannot be saved: it is read-only.");
        f.runner.QueueFailure(N::QTCloseSave, "");
        f.runner.QueueFailure(N::QTCloseSave, "\"movie 4.mov\" cannot be saved: the disk is full.");
        f.Run();
        QCOMPARE(Log(f.runner).count("QTCloseSave"), 5);
        QCOMPARE(Report(), QStringList({"4 of 7 movies could not be watermarked. Each was left as it was.",
                                        rows[1] + " | \"movie 1.mov\" cannot be saved: it is read-only.",
                                        rows[2] + " | \"movie 2.mov\" cannot be watermarked: it is no longer there.",
                                        rows[4] + " | \"movie 4.mov\" cannot be saved: the disk is full.",
                                        rows[5] + " | \"movie 5.mov\" cannot be watermarked: it is no longer there."}));
        CloseReport();
    }

    // A long reason wraps within the list: it reads whole without scrolling
    // sideways.
    void aLongReasonReadsWhole()
    {
        RunFixture f;
        f.Drop({f.Movie("h264_aac.mov", "a movie with a rather long name of its own.mov")});
        f.Check(0);
        const QString reason = "\"a movie with a rather long name of its own.mov\" cannot be given a text track: it "
                               "is a fragmented movie, which cannot be changed in place.";
        f.runner.QueueFailure(N::QTCloseSave, reason);
        f.Run();
        BatchReport *report = BatchReport::Opened();
        QVERIFY(report);
        QVERIFY(QTest::qWaitForWindowExposed(report));
        QTreeWidget &list = *report->MovieList;
        QVERIFY2(list.header()->length() <= list.viewport()->width(),
                 qPrintable(QString("%1 > %2").arg(list.header()->length()).arg(list.viewport()->width())));
        const QRect row = list.visualItemRect(list.topLevelItem(0));
        const int width = list.header()->sectionSize(1) - 8;
        const QRect needed = list.fontMetrics().boundingRect(QRect(0, 0, width, 1000), Qt::TextWordWrap, reason);
        QVERIFY2(needed.height() > list.fontMetrics().height(), "the reason fits one line: nothing shown");
        QVERIFY2(row.height() >= needed.height(), qPrintable(QString("%1 < %2").arg(row.height()).arg(needed.height())));
        CloseReport();
    }

    // Long paths stay on one line each, cut in their middle: the list shows
    // every row at once and each row the end of its own file's name, though
    // all lie in one deep folder. The tool tip and Copy give whole paths;
    // a file's name too long for a line reads whole in its reason.
    void longPathsStayOnOneLine()
    {
        RunFixture f;
        const QString folder = "Family films kept for the grandchildren/Summer holidays in the mountains"
                               "/2019 to 2023, every camera/raw files as they came off the cards";
        QVERIFY(QDir(f.movies.path()).mkpath(folder));
        const QString longName = "Family_holiday_in_the_Pyrenees_summer_2023_final_cut_with_music_and_titles"
                                 "_for_the_grandparents_1080p_v3.mov";
        const QStringList names{"Alpine lake at dawn.mov", "Harbour lights.mov", longName, "Market day.mov"};
        const QStringList reasons{
            "\"Alpine lake at dawn.mov\" cannot be saved: it is read-only.",
            "\"Harbour lights.mov\" cannot be saved: the disk is full.",
            "\"" + longName + "\" cannot be given a text track: it is a fragmented movie.",
            "\"Market day.mov\" cannot be watermarked: its sound runs past its end.",
        };
        QStringList paths;
        for (const QString &name : names)
            paths.append(f.Movie("h264_aac.mov", folder + "/" + name));
        f.Drop(paths);
        f.Box("CheckBoxB1").setChecked(true);
        for (const QString &reason : reasons)
            f.runner.QueueFailure(N::QTCloseSave, reason);
        f.Run();
        BatchReport *report = BatchReport::Opened();
        QVERIFY(report);
        QVERIFY(QTest::qWaitForWindowExposed(report));
        QTreeWidget &list = *report->MovieList;
        QStringList rows{"4 of 4 movies could not be watermarked. Each was left as it was."};
        for (int row = 0; row < 4; ++row)
            rows.append(paths[row] + " | " + reasons[row]);
        QCOMPARE(Report(), rows);

        const QFontMetrics metrics = list.fontMetrics();
        const int movieWidth = list.header()->sectionSize(0);
        list.setCurrentItem(nullptr);
        QList<QImage> movieCells;
        for (int row = 0; row < 4; ++row) {
            const QModelIndex movie = list.model()->index(row, 0);
            QCOMPARE(movie.data(Qt::ToolTipRole).toString(), paths[row]);
            QVERIFY(metrics.horizontalAdvance(paths[row]) > 2 * movieWidth);
            const QRect cell = list.visualRect(movie);
            QVERIFY2(cell.bottom() < list.viewport()->height(), qPrintable(QString("row %1 out of view").arg(row)));
            const QRect ink = InkOf(list, movie);
            QVERIFY2(ink.height() <= metrics.height(), qPrintable(QString("row %1: %2").arg(row).arg(RectText(ink))));
            QVERIFY2(ink.width() > movieWidth * 3 / 4, qPrintable(QString("row %1: %2").arg(row).arg(RectText(ink))));
            movieCells.append(list.viewport()->grab(QRect(cell.topLeft(), QSize(movieWidth, metrics.height()))).toImage());
        }
        // The ends of the names show: cut at their ends, the rows would all
        // show the same folder.
        for (int row = 1; row < 4; ++row)
            QVERIFY2(movieCells[row] != movieCells[row - 1], qPrintable(QString("rows %1 and %2 look alike").arg(row - 1).arg(row)));
        // The long name takes lines of its own, and the rest of its reason one more.
        const int reasonWidth = list.header()->sectionSize(1);
        const int nameLines = metrics.horizontalAdvance("\"" + longName + "\"") / reasonWidth + 1;
        QVERIFY(nameLines >= 2);
        const QRect reasonInk = InkOf(list, list.model()->index(2, 1));
        QVERIFY2(reasonInk.height() > nameLines * metrics.lineSpacing(),
                 qPrintable(QString("%1 lines: %2").arg(nameLines + 1).arg(RectText(reasonInk))));

        // Copy gives every row, or the selected ones, whole.
        QVERIFY(QTest::qWaitForWindowActive(report));
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
        QString all;
        for (int row = 0; row < 4; ++row)
            all += paths[row] + "\t" + reasons[row] + "\n";
        QCOMPARE(QGuiApplication::clipboard()->text(), all);
        list.topLevelItem(3)->setSelected(true);
        list.topLevelItem(1)->setSelected(true);
        MenuBar1::Shared().Item("EditCopy")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 paths[1] + "\t" + reasons[1] + "\n" + paths[3] + "\t" + reasons[3] + "\n");
        CloseReport();
    }

    void nothingToStampRunsOnlyTheLastCloseAll()
    {
        RunFixture f;
        f.Run();
        QCOMPARE(Log(f.runner), QStringList{"QTCloseAll"});
        f.Drop({f.Movie("h264_aac.mov")});
        f.Run();
        QCOMPARE(Log(f.runner), QStringList{"QTCloseAll"});
        QVERIFY(f.boxes.texts.isEmpty());
    }

    void textTrackNumberFromTheTrackTypes_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("track");
        QTest::newRow("last") << "video,sound,text" << "3";
        QTest::newRow("last of two") << "text, video , text" << "3";
        QTest::newRow("blanks around") << "video,  text  ,sound" << "2";
        QTest::newRow("one blank inside") << "video,te xt" << "2";
        QTest::newRow("two blanks inside") << "video,t e xt" << "0";
        QTest::newRow("no text track") << "video,sound" << "0";
        QTest::newRow("empty") << "" << "0";
    }
    void textTrackNumberFromTheTrackTypes()
    {
        QFETCH(QString, reply);
        QFETCH(QString, track);
        RunFixture f({{"TRFlipH", "1"}, {"TRRotateL", "1"}});
        f.Drop({f.Movie("h264_aac.mov")});
        f.Check(0);
        f.runner.Answer(N::QTTrackType, reply);
        f.Run();
        QCOMPARE(Log(f.runner).mid(3), QStringList({"QTText(" + track + ")", "QTTextF1(" + track + ")",
                                                    "QTTextR1(" + track + ")", "QTCloseSave", "QTCloseAll"}));
    }

    // Every checked transform runs, in a fixed order; the angle is sent
    // trimmed whatever it holds, even empty.
    void checkedTransformsFollowTheStyle_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("angle");
        QTest::addColumn<QStringList>("transforms");
        QTest::newRow("none") << QStringList() << "" << QStringList();
        QTest::newRow("flips and rotate right")
            << QStringList({"CheckBoxAT4", "CheckBoxAT2", "CheckBoxAT1"}) << ""
            << QStringList({"QTTextF1(2)", "QTTextF2(2)", "QTTextR2(2)"});
        QTest::newRow("angle between blanks") << QStringList{"CheckBoxAT5"} << " 45 " << QStringList{"QTTextR3(2,45)"};
        QTest::newRow("empty angle") << QStringList{"CheckBoxAT5"} << "" << QStringList{"QTTextR3(2,)"};
        QTest::newRow("angle no number") << QStringList{"CheckBoxAT5"} << "half" << QStringList{"QTTextR3(2,half)"};
    }
    void checkedTransformsFollowTheStyle()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, angle);
        QFETCH(QStringList, transforms);
        RunFixture f;
        f.Drop({f.Movie("h264_aac.mov")});
        f.Check(0);
        for (const QString &box : boxes)
            f.Box(box).setChecked(true);
        f.Field("ValueFieldA13").setText(angle);
        f.runner.Answer(N::QTTrackType, "video,text");
        f.Run();
        QCOMPARE(Log(f.runner).mid(4), transforms + QStringList({"QTCloseSave", "QTCloseAll"}));
    }

    // Back on "Save/Export", the stored preset is stamped, not what was
    // edited on "Create/Edit" and never saved.
    void unsavedEditsAreNotStamped()
    {
        RunFixture f({{"TXSize", "24"}, {"TRFlipV", "1"}});
        f.Drop({f.Movie("h264_aac.mov")});
        f.Check(0);
        auto &pages = *f.window->Find<TabPanel>("TabPanel1");
        pages.SetValue(1);
        pages.SetValue(0);
        f.Field("ValueFieldA2").setText("99");
        f.Box("CheckBoxAT2").setChecked(false);
        pages.SetValue(1);
        f.runner.Answer(N::QTTrackType, "video,text");
        f.Run();
        QCOMPARE(Texts(f.runner.ParametersOf(N::QTText)).value(19), "24");
        QCOMPARE(Log(f.runner).mid(3), QStringList({"QTText(2)", "QTTextF2(2)", "QTCloseSave", "QTCloseAll"}));
    }

    void watermarkTextGoesToTheClipboardAsItStands()
    {
        RunFixture f({}, "  Two blanks each side  ");
        f.Drop({f.Movie("h264_aac.mov")});
        f.Check(0);
        QGuiApplication::clipboard()->setText("before");
        f.Run();
        QCOMPARE(QGuiApplication::clipboard()->text(), "  Two blanks each side  ");
    }

    // A movie that could not be stamped does not stop the run; one report
    // after the last row names each such movie and why.
    void moviesThatCouldNotBeStampedAreNamedOnceAtTheEnd()
    {
        RunFixture f;
        const QString one = f.Movie("h264_aac.mov", "one.mov");
        const QString two = f.Movie("clip.dv");
        const QString three = f.Movie("mpeg4_faststart.mp4");
        f.Drop({one, two, three});
        f.Box("CheckBoxB1").setChecked(true);
        // Left over from before the run: not this run's failure.
        f.runner.QueueFailure(N::QTTextCopy, "stale");
        QTTextCopy({"elsewhere.mov"});
        f.runner.QueueFailure(N::QTCloseSave, "");
        f.runner.QueueFailure(N::QTCloseSave, "\"clip.dv\" cannot be given a text track: a DV stream.");
        f.runner.QueueFailure(N::QTCloseSave, "\"mpeg4_faststart.mp4\" cannot be saved: the disk is full.");
        f.runner.onRun = [&](int) { QVERIFY(!BatchReport::Opened()); };
        f.Run();
        QCOMPARE(Log(f.runner).last(), "QTCloseAll");
        QCOMPARE(Report(), QStringList({"2 of 3 movies could not be watermarked. Each was left as it was.",
                                        two + " | \"clip.dv\" cannot be given a text track: a DV stream.",
                                        three + " | \"mpeg4_faststart.mp4\" cannot be saved: the disk is full."}));
        QVERIFY(f.boxes.texts.isEmpty());
        CloseReport();

        f.runner.onRun = nullptr;
        f.runner.QueueFailure(N::QTCloseSave, "\"one.mov\" cannot be saved: it is read-only.");
        f.runner.QueueFailure(N::QTCloseSave, "");
        f.runner.QueueFailure(N::QTCloseSave, "");
        f.Run();
        QCOMPARE(Report(), QStringList({"1 of 3 movies could not be watermarked. It was left as it was.",
                                        one + " | \"one.mov\" cannot be saved: it is read-only."}));
        CloseReport();

        // Every movie stamped: no report.
        f.Run();
        QVERIFY(!BatchReport::Opened());
    }

    // However many movies failed, the report fits the screen: the list
    // scrolls and OK stays in view.
    void aLongReportFitsTheScreen()
    {
        RunFixture f;
        const QString movie = f.Movie("clip.dv");
        QStringList rows;
        for (int row = 0; row < 60; ++row)
            rows.append(movie);
        f.Drop(rows);
        f.Box("CheckBoxB1").setChecked(true);
        for (int row = 0; row < 60; ++row)
            f.runner.QueueFailure(N::QTCloseSave, QString("\"clip.dv\" cannot be given a text track (%1).").arg(row));
        f.Run();
        BatchReport *report = BatchReport::Opened();
        QVERIFY(report);
        QVERIFY(QTest::qWaitForWindowExposed(report));
        QCOMPARE(Report().first(), "60 of 60 movies could not be watermarked. Each was left as it was.");
        QCOMPARE(report->MovieList->topLevelItemCount(), 60);
        QVERIFY(report->MovieList->verticalScrollBar()->maximum() > 0);
        const QSize screen = report->screen()->availableGeometry().size();
        QVERIFY(report->frameGeometry().width() <= screen.width() && report->frameGeometry().height() <= screen.height());
        QVERIFY(report->OKButton->isVisible());
        QVERIFY(report->rect().contains(QRect(report->OKButton->mapTo(report, QPoint()), report->OKButton->size())));
        QVERIFY(report->isModal());
        QTest::keyClick(report, Qt::Key_Return);
        QTRY_VERIFY(!BatchReport::Opened());
    }

    // While the run lasts a modal window shows whose turn it is; the main
    // window's timers wait, and the window goes once the run ends.
    void progressShowsEachMovieInTurn()
    {
        RunFixture f;
        const QString one = f.Movie("h264_aac.mov", "one.mov");
        const QString skipped = f.Movie("clip.3gp");
        const QString two = f.Movie("mpeg4_faststart.mp4", "two.mp4");
        f.Drop({one, skipped, two});
        f.Check(0);
        f.Check(2);
        QStringList seen;
        f.runner.onRun = [&](int script) {
            if (script != N::QTTextCopy)
                return;
            QWidget *progress = nullptr;
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->objectName() == "BatchProgress" && window->isVisible())
                    progress = window;
            QVERIFY(progress && progress->isVisible());
            QCOMPARE(QApplication::activeModalWidget(), progress);
            QVERIFY(!f.window->TimerA1->isActive() && !f.window->TimerB1->isActive());
            seen.append(progress->findChild<QLabel *>("ProgressText")->text() + " | "
                        + progress->findChild<QLabel *>("MovieText")->text());
        };
        f.Run();
        QCOMPARE(seen, QStringList({"Watermarking 1 of 2 | one.mov", "Watermarking 2 of 2 | two.mp4"}));
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(f.window->TimerA1->isActive() && f.window->TimerB1->isActive());
        // The order of the scripts is the run's own.
        QCOMPARE(Log(f.runner).count("QTCloseSave"), 2);
        QCOMPARE(Log(f.runner).last(), "QTCloseAll");
    }

    // A second press on the batch button made while the run lasts, waiting in
    // the queue or arriving at once, never starts another run.
    void aPressDuringTheRunStampsNothingTwice()
    {
        RunFixture f;
        f.Drop({f.Movie("h264_aac.mov"), f.Movie("clip.3gp")});
        f.Box("CheckBoxB1").setChecked(true);
        f.window->TabPanel1->SetValue(1);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QPushButton &button = *f.window->SaveBevelB1;
        QVERIFY(button.isVisible());
        QWindow &window = *f.window->windowHandle();
        const QPoint centre = button.mapTo(f.window.get(), button.rect().center());
        f.runner.onRun = [&](int script) {
            if (script != N::QTTextCopy)
                return;
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(
                    &window, new QMouseEvent(type, centre, window.mapToGlobal(centre), Qt::LeftButton,
                                             type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                             Qt::NoModifier));
            button.click();
        };
        f.Run();
        f.runner.onRun = nullptr;
        QTest::qWait(50);
        QCOMPARE(Log(f.runner).count("QTCloseSave"), 2);
        QCOMPARE(Log(f.runner).filter("QTTextCopy").size(), 2);
        f.window->hide();
    }

    // A mouse button or a key pressed on the batch button as the run ends,
    // which the window system delivers once the run's window has closed
    // and before the run is over, is discarded with the run's other input:
    // let go of after the run, it starts no other run.
    void inputHeldAcrossTheEndStartsNoRun_data()
    {
        QTest::addColumn<bool>("mouse");
        QTest::newRow("mouse button") << true;
        QTest::newRow("space key") << false;
    }
    void inputHeldAcrossTheEndStartsNoRun()
    {
        QFETCH(bool, mouse);
        RunFixture f;
        f.Drop({f.Movie("h264_aac.mov")});
        f.Check(0);
        f.window->TabPanel1->SetValue(1);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QPushButton &button = *f.window->SaveBevelB1;
        button.setEnabled(true);
        button.setFocus();
        QWindow &window = *f.window->windowHandle();
        const QPoint centre = button.mapTo(f.window.get(), button.rect().center());
        bool pressed = false;
        const auto press = [&] {
            pressed = true;
            if (mouse)
                QTest::mousePress(&window, Qt::LeftButton, {}, centre);
            else
                QTest::keyPress(&window, Qt::Key_Space);
        };
        EventHook hook([&](QObject *object, QEvent *event) {
            if (object->objectName() == "BatchProgress" && event->type() == QEvent::Close)
                QMetaObject::invokeMethod(&button, press, Qt::QueuedConnection);
        });
        f.Run();
        QVERIFY(pressed);
        if (mouse)
            QTest::mouseRelease(&window, Qt::LeftButton, {}, centre);
        else
            QTest::keyRelease(&window, Qt::Key_Space);
        QCOMPARE(Log(f.runner).count("QTCloseSave"), 1);
        f.window->hide();
    }
};

SHELL_TEST_MAIN(TestBatchRun)
#include "tst_BatchRun.moc"

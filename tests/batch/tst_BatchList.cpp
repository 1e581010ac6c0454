#include "batch/ListingProgress.h"
#include "tests/batch/BatchFixture.h"
#include "tests/support/EventHook.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <climits>
#include <memory>
#include <thread>

namespace {

// A row's cells 1 to 5 and its check box, as one text.
QString RowText(QTreeWidgetItem &row)
{
    QStringList cells;
    for (int column = BatchColumn::Movie; column <= BatchColumn::Height; ++column)
        cells.append(row.text(column));
    return cells.join('|') + (RowChecked(row) ? " [x]" : " [ ]");
}

QString PathColour(QTreeWidgetItem &row)
{
    const QVariant tag = row.data(BatchColumn::Path, Qt::ForegroundRole);
    return tag.isValid() ? tag.value<QBrush>().color().name() : "none";
}

QStringList ListedPaths(BatchFixture &f)
{
    QStringList paths;
    for (int row = 0; row < f.Batch().topLevelItemCount(); ++row)
        paths.append(RowPath(f.Row(row)));
    return paths;
}

// Holds the list's timer still, so that only the test ticks the list; a
// look the timer began runs to its end first.
void StopTimer(BatchFixture &f)
{
    f.window->TimerB1->stop();
    QTRY_VERIFY_WITH_TIMEOUT(!f.Lister().Marking(), 10000);
}

// Waits for the list's own timer to tick, as it does every second, and for
// that tick's rows to be marked: at any load, a tick that comes after the
// call.
bool NextTimerTick(BatchFixture &f)
{
    QSignalSpy ticked(f.window->TimerB1, &QTimer::timeout);
    return ticked.wait(30000) && QTest::qWaitFor([&f] { return !f.Lister().Marking(); }, 10000);
}

// Whether the event loop turns: a timer's event posted now is handled, and
// the list repaints when asked.
bool Answers(QWidget &list)
{
    bool timed = false;
    QTimer::singleShot(0, &list, [&timed] { timed = true; });
    int paints = 0;
    EventHook hook([&](QObject *object, QEvent *event) {
        paints += object == &list && event->type() == QEvent::Paint;
    });
    list.update();
    return QTest::qWaitFor([&] { return timed && paints > 0; }, 2000);
}

// Watches the list's checks of files as they run: how many ran, whether any
// ran on the event loop's thread, and a gate that holds every check from
// the n-th on until it opens, or slows each one down. It must outlive the
// fixture whose list runs the checks; Opener() opens the gate as the test
// ends, so that the list's threads can stop.
class WatchedChecks
{
public:
    template <class Check>
    auto Wrap(Check check)
    {
        return [this, check](const QString &path) {
            if (std::this_thread::get_id() == eventLoop)
                onEventLoop = true;
            const int number = started++;
            // Never held for good, so that a fault cannot hang the test.
            const QDeadlineTimer deadline(10000);
            while (number >= allowed && !deadline.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (deadline.hasExpired())
                allowed = INT_MAX;
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            auto result = check(path);
            ++done;
            return result;
        };
    }

    auto Opener()
    {
        return qScopeGuard([this] { allowed = INT_MAX; });
    }

    std::atomic<int> allowed = INT_MAX;
    std::atomic<int> delay = 0; // ms a check lasts at least
    std::atomic<int> started = 0;
    std::atomic<int> done = 0;
    std::atomic<bool> onEventLoop = false;
    const std::thread::id eventLoop = std::this_thread::get_id();
};

} // namespace

// The batch list: what a drop lists, the timer's marking and enabling, and
// the buttons under the list.
class TestBatchList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { UseBuiltPictures(); }

    void dropListsAcceptedMoviesInTheDragsOrder()
    {
        BatchFixture f;
        StopTimer(f);
        const QString first = f.Movie("h264_aac.mov", "holiday.trip.mov");
        const QString rejected = f.Movie("song.mov");
        const QString second = f.Movie("clip.dv", "Camera.DV");
        const QString third = f.Movie("mpeg4_faststart.mp4");
        const QString fragmented = f.Movie("fragmented_sound.mp4");
        f.Drop({first, rejected, second, third, fragmented});

        QCOMPARE(f.Batch().topLevelItemCount(), 4);
        QCOMPARE(RowText(f.Row(0)), "holiday.trip|" + first + "|00:00:02|64|48 [ ]");
        QCOMPARE(RowText(f.Row(1)), "Camera|" + second + "|00:00:00|720|480 [ ]");
        QCOMPARE(RowText(f.Row(2)), "mpeg4_faststart|" + third + "|00:00:02|64|48 [ ]");
        // Its length is that of its fragments.
        QCOMPARE(RowText(f.Row(3)), "fragmented_sound|" + fragmented + "|00:00:02|64|48 [ ]");
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(f.Row(row).text(BatchColumn::Icon), " ");
            QVERIFY(!f.Row(row).icon(BatchColumn::Icon).isNull());
            QCOMPARE(PathColour(f.Row(row)), "none"); // no tag until the next tick
        }
        QCOMPARE(f.Batch().headerItem()->text(BatchColumn::Movie), " Movie");
        QVERIFY(f.boxes.texts.isEmpty());

        // The same movie again gets a row of its own; the drop adds at the end.
        f.Drop({third});
        QCOMPARE(f.Batch().topLevelItemCount(), 5);
        QCOMPARE(RowPath(f.Row(4)), third);
    }

    // The brand of an MPEG-4 file's type box does not decide: its picture does.
    void moviesBrandedAsSoundAreListed()
    {
        BatchFixture f;
        const QString sound = f.Movie("grey_sound_brand.mp4");
        const QString book = f.Movie("grey_book_brand.m4v");
        f.Drop({sound, book});
        QCOMPARE(f.Batch().topLevelItemCount(), 2);
        QCOMPARE(RowText(f.Row(0)), "grey_sound_brand|" + sound + "|00:00:02|64|48 [ ]");
        QCOMPARE(RowText(f.Row(1)), "grey_book_brand|" + book + "|00:00:02|64|48 [ ]");
    }

    // The drop returns at once; its files are checked away from the event
    // loop, the rows appear as they pass, in the drag's order, and a window
    // counts the files checked. Caught half-way, the window answers, and a
    // second drop waits for the first.
    void bigDropShowsItsProgressAndTheWindowAnswers()
    {
        WatchedChecks watch;
        BatchFixture f;
        const auto opener = watch.Opener();
        f.ShowBatchPage();
        StopTimer(f);
        f.Lister().UseFileChecks({watch.Wrap(CheckDroppedFile)});
        QStringList paths = f.Links("h264_aac.mov", 300);
        paths.insert(10, f.Movie("song.mov"));
        const QString text = f.movies.filePath("notes.mov");
        MovieFixtures::WriteAll(text, "not a movie\n");
        paths.insert(200, text);

        watch.allowed = 150;
        QVERIFY(DropFiles(*f.Batch().viewport(), paths));
        QVERIFY(f.Lister().Listing());
        QTRY_COMPARE(f.Batch().topLevelItemCount(), 149); // the first 150 files but the sound-only movie
        QTRY_VERIFY(f.window->findChild<ListingProgress *>("ListingProgress"));
        ListingProgress &progress = *f.window->findChild<ListingProgress *>("ListingProgress");
        QTRY_VERIFY(progress.isVisible());
        QCOMPARE(progress.ProgressText->text(), "Checking 150 of 302 files");
        QCOMPARE(progress.ProgressBar->value(), 150);
        QCOMPARE(progress.ProgressBar->maximum(), 302);
        QVERIFY(Answers(*f.Batch().viewport()));
        QCOMPARE(PathColour(f.Row(0)), "none");

        // The same movie again, and another, after the first drop's files.
        const QString other = f.Movie("mpeg4_faststart.mp4");
        QVERIFY(DropFiles(*f.Batch().viewport(), {paths[0], other}));
        QCOMPARE(progress.ProgressText->text(), "Checking 150 of 304 files");

        watch.allowed = INT_MAX;
        QTRY_VERIFY_WITH_TIMEOUT(!f.Lister().Listing(), 20000);
        QStringList expected = paths;
        expected.removeAll(paths[10]);
        expected.removeAll(text);
        expected << paths[0] << other;
        QCOMPARE(ListedPaths(f), expected);
        QCOMPARE(RowText(f.Row(150)), "movie150|" + paths[151] + "|00:00:02|64|48 [ ]");
        QCOMPARE(RowText(f.Row(301)), "mpeg4_faststart|" + other + "|00:00:02|64|48 [ ]");
        QCOMPARE(watch.done.load(), 304); // every file checked once
        QVERIFY(!watch.onEventLoop);
        QTRY_VERIFY(!f.window->findChild<ListingProgress *>("ListingProgress"));
        QVERIFY(f.boxes.texts.isEmpty());

        // A later long drop counts afresh.
        watch.allowed = watch.started + 1;
        QVERIFY(DropFiles(*f.Batch().viewport(), paths.mid(0, 3)));
        const auto shown = [&f] { return f.window->findChild<ListingProgress *>("ListingProgress"); };
        QTRY_VERIFY(shown() && shown()->isVisible());
        QTRY_COMPARE(shown()->ProgressText->text(), "Checking 1 of 3 files");
        watch.allowed = INT_MAX;
        QTRY_VERIFY(!f.Lister().Listing());
        QCOMPARE(f.Batch().topLevelItemCount(), 305);
    }

    // Movies that passed while the windows were busy are listed a few
    // hundred at a turn of the event loop, never all at once, in order.
    void moviesPassedMeanwhileAreListedOverSeveralTurns()
    {
        WatchedChecks watch;
        BatchFixture f;
        const auto opener = watch.Opener();
        StopTimer(f);
        f.Lister().UseFileChecks({watch.Wrap(CheckDroppedFile)});
        const QStringList paths = f.Links("h264_aac.mov", 1200);
        QList<int> added;
        connect(f.Batch().model(), &QAbstractItemModel::rowsInserted, this,
                [&added](const QModelIndex &, int first, int last) { added.append(last - first + 1); });
        QVERIFY(DropFiles(*f.Batch().viewport(), paths));
        // The event loop is busy until every file is checked.
        const QDeadlineTimer deadline(20000);
        while (watch.done < 1200 && !deadline.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        QTRY_VERIFY_WITH_TIMEOUT(!f.Lister().Listing(), 20000);
        QCOMPARE(ListedPaths(f), paths);
        QVERIFY2(added.size() >= 3, qPrintable(QString::number(added.size())));
        QVERIFY(*std::max_element(added.cbegin(), added.cend()) <= 500);
    }

    // A drag from another program hands its items over as the text of an
    // address list: comments, web addresses and addresses that name no file
    // are passed over, the files among them listed in order, and the listing
    // ends.
    void dropPassesOverItemsThatAreNoFiles()
    {
        BatchFixture f;
        const QString first = f.Movie("h264_aac.mov");
        const QString second = f.Movie("mpeg4_faststart.mp4", "second clip.mp4");
        QByteArray upper = QUrl::fromLocalFile(second).toEncoded();
        upper.replace(0, 4, "FILE");
        QMimeData drag;
        drag.setData("text/uri-list", "# dragged\r\nhttps://example.org/clip.mov\r\n"
                                      + QUrl::fromLocalFile(first).toEncoded() + "\r\n  file://[::1\r\n\r\n" + upper
                                      + "\r\n" + QByteArray(1, '\0'));
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &drag, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.Batch().viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &drag, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.Batch().viewport(), &drop);
        QVERIFY(f.Lister().Listing());
        QTRY_VERIFY_WITH_TIMEOUT(!f.Lister().Listing(), 20000);
        QCOMPARE(ListedPaths(f), (QStringList{first, second}));
        QCOMPARE(RowText(f.Row(1)), "second clip|" + second + "|00:00:02|64|48 [ ]");
    }

    // A drop over in a moment shows no progress window.
    void smallDropShowsNoProgress()
    {
        BatchFixture f;
        int shown = 0;
        EventHook hook([&](QObject *object, QEvent *event) {
            shown += event->type() == QEvent::Show && object->objectName() == "ListingProgress";
        });
        f.Drop(f.Links("h264_aac.mov", 3));
        QTest::qWait(600);
        QCOMPARE(shown, 0);
    }

    // While a batch run lasts, the drop reads no file and adds no row; after
    // it, every file is listed once, in order.
    void runDuringADropReadsNoFile()
    {
        WatchedChecks watch;
        BatchFixture f;
        f.Add("Stamp", "d1", "t1");
        QVERIFY(f.window->Press("UpdateButton1"));
        SelectRow(f.Popup("PopupMenuB1"), 1);
        watch.delay = 3;
        f.Lister().UseFileChecks({watch.Wrap(CheckDroppedFile)});
        const QStringList paths = f.Links("h264_aac.mov", 120);
        QVERIFY(DropFiles(*f.Batch().viewport(), paths));
        QTRY_VERIFY(f.Batch().topLevelItemCount() >= 2);
        f.Check(1);

        QList<QPair<int, int>> during; // files checked and rows listed, at each script of the run
        f.runner.onRun = [&](int) {
            during.append({watch.done.load(), f.Batch().topLevelItemCount()});
            // Each script takes a while, as the player's do, and lets the windows repaint.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            QCoreApplication::processEvents();
        };
        f.runner.Clear();
        f.Button("SaveBevelB1").setEnabled(true);
        f.Button("SaveBevelB1").click();
        f.runner.onRun = nullptr;
        QVERIFY(f.runner.Scripts().contains(ScriptNumber::QTCloseSave));
        QVERIFY(during.size() > 3);
        QCOMPARE(during.count(during.first()), during.size());
        QVERIFY(during.first().first < paths.size()); // the run came in the middle of the drop

        QTRY_VERIFY_WITH_TIMEOUT(!f.Lister().Listing(), 20000);
        QCOMPARE(ListedPaths(f), paths);
        QCOMPARE(watch.done.load(), paths.size());
        QVERIFY(RowChecked(f.Row(1)) && !RowChecked(f.Row(0)));
    }

    // Closing the window in the middle of a drop ends its checks.
    void closingDuringADropEndsItsChecks()
    {
        WatchedChecks watch;
        auto f = std::make_unique<BatchFixture>();
        watch.delay = 2;
        f->Lister().UseFileChecks({watch.Wrap(CheckDroppedFile)});
        const QStringList paths = f->Links("h264_aac.mov", 300);
        QVERIFY(DropFiles(*f->Batch().viewport(), paths));
        QTRY_VERIFY(f->Batch().topLevelItemCount() > 10);
        f->window.reset();
        const int done = watch.done;
        QVERIFY(done < paths.size());
        QTest::qWait(100);
        QCOMPARE(watch.done.load(), done);
    }

    void filesOfOtherKindsAreNotTaken()
    {
        BatchFixture f;
        const QString text = f.movies.filePath("notes.txt");
        MovieFixtures::WriteAll(text, "not a movie\n");
        const QString mov = f.Movie("h264_aac.mov", "clip.qt");
        f.Drop({text, mov, f.movies.path()});
        QCOMPARE(f.Batch().topLevelItemCount(), 0);
        QVERIFY(f.boxes.texts.isEmpty());
    }

    // Renamed away: grey and unchecked; checking it again is undone; put back:
    // black, still unchecked.
    void timerMarksMissingFiles()
    {
        BatchFixture f;
        const QString path = f.Movie("h264_aac.mov");
        f.Drop({path, f.Movie("clip.3gp")});
        f.Check(0);
        f.Check(1);
        f.Tick();
        QCOMPARE(PathColour(f.Row(0)), "#000000");
        QVERIFY(RowChecked(f.Row(0)));

        QVERIFY(QFile::rename(path, path + ".away"));
        QVERIFY(NextTimerTick(f));
        QCOMPARE(PathColour(f.Row(0)), "#999999");
        QVERIFY(!RowChecked(f.Row(0)));
        QVERIFY(RowChecked(f.Row(1)));
        f.Check(0);
        f.Tick();
        QVERIFY(!RowChecked(f.Row(0)));

        QVERIFY(QFile::rename(path + ".away", path));
        f.Tick();
        QCOMPARE(PathColour(f.Row(0)), "#000000");
        QVERIFY(!RowChecked(f.Row(0)));
    }

    // The tick looks for the files away from the event loop; a movie deleted
    // greys and leaves the batch at the timer's next tick, the others as they
    // were. A look held up leaves the window answering; rows removed
    // meanwhile are found by their paths, rows added wait for the next look.
    void deletedMovieGreysWithinASecond()
    {
        WatchedChecks watch;
        BatchFixture f;
        const auto opener = watch.Opener();
        f.ShowBatchPage();
        const QStringList paths = f.Links("h264_aac.mov", 40);
        f.Drop(paths);
        BatchFileChecks checks;
        checks.exists = watch.Wrap(FileExists);
        f.Lister().UseFileChecks(checks);
        f.Box("CheckBoxB1").setChecked(true);
        f.Tick();
        QVERIFY(watch.done >= 40);

        QVERIFY(QFile::remove(paths[7]));
        QVERIFY(NextTimerTick(f));
        QCOMPARE(PathColour(f.Row(7)), "#999999");
        QVERIFY(!RowChecked(f.Row(7)));
        for (int row : {0, 6, 8, 39}) {
            QCOMPARE(PathColour(f.Row(row)), "#000000");
            QVERIFY(RowChecked(f.Row(row)));
        }
        QVERIFY(!watch.onEventLoop);

        // Held at the look's first file, with no tick of the timer to come.
        StopTimer(f);
        watch.allowed = watch.started.load();
        f.Lister().TimerB1_Action();
        QVERIFY(QFile::remove(paths[20]));
        SelectRow(f.Batch(), 3);
        f.Lister().RemoveButtonB1_Action();
        const auto row = [&f](const QString &path) -> QTreeWidgetItem & {
            return *f.Batch().findItems(path, Qt::MatchExactly, BatchColumn::Path).value(0);
        };
        QCOMPARE(f.Batch().findItems(paths[3], Qt::MatchExactly, BatchColumn::Path).size(), 0);
        row(paths[7]).setCheckState(BatchColumn::Path, Qt::Checked); // while its file is still gone
        const QString added = f.Movie("mpeg4_faststart.mp4");
        f.Drop({added});
        QVERIFY(Answers(*f.Batch().viewport()));
        QVERIFY(f.Lister().Marking());
        QCOMPARE(PathColour(row(paths[20])), "#000000");
        watch.allowed = INT_MAX;
        QTRY_VERIFY(!f.Lister().Marking());
        QCOMPARE(PathColour(row(paths[20])), "#999999");
        QVERIFY(!RowChecked(row(paths[20])));
        QVERIFY(!RowChecked(row(paths[7])));
        for (const QString &kept : {paths[19], paths[21], paths[39]}) {
            QCOMPARE(PathColour(row(kept)), "#000000");
            QVERIFY(RowChecked(row(kept)));
        }
        QCOMPARE(PathColour(row(added)), "none"); // added since the look began

        // Put back: black, still out of the batch; the new row marked too.
        QVERIFY(QFile::copy(paths[0], paths[20]));
        f.Tick();
        QCOMPARE(PathColour(row(paths[20])), "#000000");
        QVERIFY(!RowChecked(row(paths[20])));
        QCOMPARE(PathColour(row(added)), "#000000");
        QCOMPARE(f.Batch().topLevelItemCount(), 40);
        QVERIFY(!watch.onEventLoop);
    }

    // The batch button needs rows, a chosen preset and a checked row whose
    // file is there; Show, Remove and Clear need a selected row.
    void enablingAtEachTick_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("preset");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("fileGone");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("enabled"); // batch, show/remove/clear, select all
        QTest::newRow("empty") << 0 << 1 << false << false << -1 << "batch=0 buttons=0 all=0";
        QTest::newRow("rows, nothing chosen") << 2 << 0 << true << false << -1 << "batch=0 buttons=0 all=1";
        QTest::newRow("rows, none checked") << 2 << 1 << false << false << -1 << "batch=0 buttons=0 all=1";
        QTest::newRow("checked and chosen") << 2 << 2 << true << false << -1 << "batch=1 buttons=0 all=1";
        QTest::newRow("checked file gone") << 1 << 1 << true << true << -1 << "batch=0 buttons=0 all=1";
        QTest::newRow("row selected") << 2 << 0 << false << false << 1 << "batch=0 buttons=1 all=1";
    }
    void enablingAtEachTick()
    {
        QFETCH(int, rows);
        QFETCH(int, preset);
        QFETCH(bool, checked);
        QFETCH(bool, fileGone);
        QFETCH(int, selected);
        QFETCH(QString, enabled);
        BatchFixture f;
        f.Add("One", "d1", "t1");
        f.Add("Two", "d2", "t2");
        QVERIFY(f.window->Press("UpdateButton1"));
        QStringList paths;
        for (int row = 0; row < rows; ++row)
            paths.append(f.Movie("h264_aac.mov", QString("movie%1.mov").arg(row)));
        f.Drop(paths);
        if (checked)
            f.Check(rows - 1);
        if (fileGone)
            QFile::remove(paths.last());
        SelectRow(f.Popup("PopupMenuB1"), preset);
        SelectRow(f.Batch(), selected);
        f.Tick();

        auto on = [&](const char *name) { return QString::number(f.window->Find<QWidget>(name)->isEnabled()); };
        QCOMPARE(QString("batch=%1 buttons=%2 all=%3").arg(on("SaveBevelB1"), on("ShowButtonB1"), on("CheckBoxB1")),
                 enabled);
        QCOMPARE(on("RemoveButtonB1"), on("ShowButtonB1"));
        QCOMPARE(on("ClearButtonB1"), on("ShowButtonB1"));
    }

    void selectAllChecksAndUnchecksEveryRow()
    {
        BatchFixture f;
        QCheckBox &all = f.Box("CheckBoxB1");
        all.setChecked(true); // with no rows: nothing to do
        all.setChecked(false);
        f.Drop({f.Movie("h264_aac.mov"), f.Movie("clip.3gp"), f.Movie("mpeg4_faststart.mp4")});
        f.Check(1);
        all.setChecked(true);
        for (int row = 0; row < 3; ++row)
            QVERIFY(RowChecked(f.Row(row)));
        // New rows arrive unchecked whatever the box shows.
        f.Drop({f.Movie("clip.dv")});
        QVERIFY(!RowChecked(f.Row(3)));
        all.setChecked(false);
        for (int row = 0; row < 4; ++row)
            QVERIFY(!RowChecked(f.Row(row)));
        QVERIFY(!all.isChecked());
    }

    void showRevealsTheSelectedFile()
    {
        BatchFixture f;
        const QString kept = f.Movie("h264_aac.mov");
        const QString gone = f.Movie("clip.3gp");
        f.Drop({kept, gone});

        f.Button("ShowButtonB1").click(); // no row selected
        SelectRow(f.Batch(), 0);
        f.Tick();
        f.Button("ShowButtonB1").click();
        QCOMPARE(f.fileManager.shown, QStringList{kept});

        SelectRow(f.Batch(), 1);
        f.Tick();
        QFile::remove(gone); // before the next tick
        f.Button("ShowButtonB1").click();
        f.Row(1).setText(BatchColumn::Path, "");
        f.Tick();
        f.Button("ShowButtonB1").click();
        QCOMPARE(f.boxes.texts, QStringList({"The selected movie cannot be found.",
                                             "The path to the selected movie is invalid."}));
        QCOMPARE(f.fileManager.shown.size(), 1);
    }

    void removeTakesTheSelectedRowAndClearEveryRow()
    {
        BatchFixture f;
        const QString a = f.Movie("h264_aac.mov");
        const QString b = f.Movie("clip.3gp");
        const QString c = f.Movie("mpeg4_faststart.mp4");
        f.Drop({a, b, c});
        f.Button("RemoveButtonB1").click(); // nothing selected: nothing removed
        QCOMPARE(f.Batch().topLevelItemCount(), 3);
        SelectRow(f.Batch(), 1);
        f.Tick();
        f.Button("RemoveButtonB1").click();
        QCOMPARE(f.Batch().topLevelItemCount(), 2);
        QCOMPARE(RowPath(f.Row(0)), a);
        QCOMPARE(RowPath(f.Row(1)), c);
        // No row is selected afterwards, so a second click removes nothing.
        QCOMPARE(SelectedRow(f.Batch()), -1);
        f.Button("RemoveButtonB1").click();
        QCOMPARE(f.Batch().topLevelItemCount(), 2);
        f.Tick();
        QVERIFY(!f.Button("RemoveButtonB1").isEnabled());
        SelectRow(f.Batch(), 0);
        f.Tick();
        f.Button("ClearButtonB1").click();
        QCOMPARE(f.Batch().topLevelItemCount(), 0);
        QVERIFY(QFileInfo::exists(a) && QFileInfo::exists(b) && QFileInfo::exists(c));
    }
};

SHELL_TEST_MAIN(TestBatchList)
#include "tst_BatchList.moc"

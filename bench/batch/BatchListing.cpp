/*
 * Measures the batch list against a bare QTreeWidget holding the same rows, and measures how long
 * the event loop stalls during a drop from another program, printing medians over several rounds.
 * The test movies are hard links to one movie, made in a subfolder and removed at the end. Wall
 * time comes from QElapsedTimer, the event loop's processor time from the thread's CPU clock, and
 * stalls from LongestWait, whose one-millisecond timer notes each turn of the loop. Each round
 * clears the window's list and flushes events before timing, then turns the loop until listing or
 * marking is done.
 */
#include "bench/batch/BatchListing.h"

#include "batch/BatchList.h"
#include "mainwindow/ControlSelection.h"
#include "mainwindow/Window1.h"
#include "platform/desktop/PictureLoader.h"
#include "tests/support/DropFiles.h"
#include "widgets/TabPanel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <vector>

#include <time.h>
#include <unistd.h>

namespace {

// Rounds per size in PrintBatchListing; with 5 values, SpreadOf's median is the third sorted
// value.
constexpr int kRounds = 5;
const int kSizes[] = {1000, 10000};

// Processor time this thread has used, in ms: tv_sec=2 and tv_nsec=500000000 give 2000 + 500 =
// 2500. Time spent blocked in a wait adds nothing, which EventLoopMilliseconds relies on.
double ThreadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Wall-clock time from a monotonic timer, so it includes time spent waiting for events or for the
// disk.
double WallMilliseconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// The event loop's work while `work` lasts, in milliseconds of this thread's
// processor time: waiting for events costs none.
double EventLoopMilliseconds(const std::function<void()> &work)
{
    const double before = ThreadCpuMilliseconds();
    work();
    return ThreadCpuMilliseconds() - before;
}

// `busy` is checked before each turn, so a condition that is already false returns at once.
// WaitForMoreEvents blocks while nothing is queued, so `busy` must be cleared by something the
// loop delivers, or this never returns.
void RunEventLoopWhile(const std::function<bool()> &busy)
{
    while (busy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The longest the event loop went without turning while it lasts, and the
// most processor time it spent between two turns (which a busy machine does
// not stretch): a timer due every millisecond notes each turn.
class LongestWait
{
public:
    // The clock starts before the timer and `last` is 0, so the first gap is measured from
    // construction. The slot captures `this`, so the object must stay in place while the timer
    // runs, and it only measures while the caller turns the event loop.
    LongestWait()
    {
        clock.start();
        lastCpu = ThreadCpuMilliseconds();
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // Each timeout is one turn: the gap since the previous turn in ns and the thread CPU
            // time used in between are each kept if they are the largest so far.
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
            const double cpu = ThreadCpuMilliseconds();
            mostCpu = std::max(mostCpu, cpu - lastCpu);
            lastCpu = cpu;
        });
        timer.start();
    }
    // Also counts the time since the last turn, so a stall still going on when this is read is not
    // missed: with turns at 3 ms and 5 ms and a read at 40 ms, the result is 35 ms.
    double Milliseconds() const { return std::max(longest, clock.nsecsElapsed() - last) / 1e6; }
    double CpuMilliseconds() const { return mostCpu; }

private:
    QElapsedTimer clock;
    QTimer timer;
    qint64 last = 0;
    qint64 longest = 0;
    double lastCpu = 0;
    double mostCpu = 0;
};

struct Spread
{
    double median = 0;
    double low = 0;
    double high = 0;
};

// Takes its vector by copy and sorts it. The median is the element at size/2: the middle one for
// odd counts (index 2 of 5, index 3 of 7) and the upper middle one for even counts. Needs at least
// one value.
Spread SpreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

// With format 'f' and precision 1 this gives, for example, 12.3 (11.8-14.0). The zero field widths
// let the caller pad the whole string.
QString Shown(const Spread &spread, char format, int precision)
{
    return QStringLiteral("%1 (%2-%3)")
        .arg(spread.median, 0, format, precision)
        .arg(spread.low, 0, format, precision)
        .arg(spread.high, 0, format, precision);
}

// Ratios 1.52, 1.4 and 2.08 read x1.52 (1.4-2.08), with three significant digits.
QString Ratio(const Spread &ratios)
{
    return QLatin1Char('x') + Shown(ratios, 'g', 3);
}

// A plain list of the batch list's size and columns, shown as it is.
class BareList
{
public:
    // Takes the batch list's window size, so both lists lay out the same area, and is shown at
    // once, so filling it costs what filling a visible list costs.
    explicit BareList(const QTreeWidget &model)
    {
        list.setColumnCount(6);
        list.setHeaderLabels({" ", " Movie", "File path", "Duration", "Width", "Height"});
        list.setUniformRowHeights(true);
        list.resize(model.size());
        list.show();
    }

    // The same rows as the batch list's, made afresh.
    void Fill(const QList<ListedMovie> &movies)
    {
        const QIcon icon(PictureLoader::Resources().Picture(QStringLiteral("qt_icon.png")));
        QList<QTreeWidgetItem *> rows;
        for (const ListedMovie &movie : movies) {
            auto *row = new QTreeWidgetItem(QStringList{" ", movie.name, movie.path, movie.duration,
                                                        QString::number(movie.picture.width()),
                                                        QString::number(movie.picture.height())});
            row->setIcon(BatchColumn::Icon, icon);
            row->setCheckState(BatchColumn::Path, Qt::Unchecked);
            rows.append(row);
        }
        list.addTopLevelItems(rows);
        // Mirrors the batch list, whose last row alone is checked before its tick. This needs a
        // non-empty `movies`.
        rows.last()->setCheckState(BatchColumn::Path, Qt::Checked);
        // Lets the list lay out and paint the new rows inside the caller's timing.
        QCoreApplication::processEvents();
    }

    // A tick in the plain way: each row's file looked for and marked in
    // turn, and whether a row is left in the batch.
    bool Tick()
    {
        // Reads the disk for every row on each call. Once a checked row is seen, the || stops
        // calling RowChecked for later rows.
        bool anyChecked = false;
        for (int index = 0; index < list.topLevelItemCount(); ++index) {
            QTreeWidgetItem &row = *list.topLevelItem(index);
            const bool present = FileExists(RowPath(row));
            row.setForeground(BatchColumn::Path, present ? Qt::black : Qt::gray);
            if (!present)
                row.setCheckState(BatchColumn::Path, Qt::Unchecked);
            anyChecked = anyChecked || RowChecked(row);
        }
        return anyChecked;
    }

    QTreeWidget list;
};

constexpr int kStallRounds = 7;
constexpr int kStallFiles = 10000;

// A drag from another program: its data arrives as the bytes of each format
// and is read again each time it is asked for, as the window system's drag
// data is.
class ForeignDrag : public QMimeData
{
public:
    // Builds the text/uri-list body once: each URL's encoded form followed by CRLF.
    explicit ForeignDrag(const QList<QUrl> &urls)
    {
        for (const QUrl &url : urls)
            uriList += url.toEncoded() + "\r\n";
    }
    QStringList formats() const override { return {QStringLiteral("text/uri-list")}; }

protected:
    // Returns the stored bytes for the one format it offers and an empty value for any other,
    // leaving QMimeData to parse the list on each request.
    QVariant retrieveData(const QString &format, QMetaType) const override
    {
        return format == QLatin1String("text/uri-list") ? QVariant(uriList) : QVariant();
    }

private:
    QByteArray uriList;
};

// Turning the drag's addresses into paths, and nothing else.
double PathsMilliseconds(const QList<QUrl> &urls)
{
    // Times only the toLocalFile calls, with the list reserved beforehand so its growth is not
    // counted; the paths are then discarded.
    QElapsedTimer timer;
    timer.start();
    QStringList paths;
    paths.reserve(urls.size());
    for (const QUrl &url : urls)
        paths.append(url.toLocalFile());
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

bool PrintBatchListing(Window1 &window, const QString &folder, const QString &movie, QTextStream &out)
{
    // Both are dereferenced without a check, so the window must hold the list and a child named
    // BatchList.
    QTreeWidget &list = *window.ListboxB1;
    BatchList &lister = *window.findChild<BatchList *>(QStringLiteral("BatchList"));
    QDir links(QDir(folder).filePath(QStringLiteral("links")));
    links.mkpath(QStringLiteral("."));

    // The widths here match the data row printed for each size below, so the columns line up.
    out << Qt::endl
        << "The batch list beside a bare list of the same rows, median (lowest-highest) of " << kRounds
        << " rounds:" << Qt::endl
        << QStringLiteral("%1 %2 %3 %4 %5 %6   %7 %8 %9 %10 %11")
               .arg("rows", 6)
               .arg("drop ms", 8)
               .arg("bare ms", 8)
               .arg("drop/bare", 20)
               .arg("checks ms", 9)
               .arg("wait ms", 8)
               .arg("1st tick", 8)
               .arg("tick ms", 8)
               .arg("bare ms", 8)
               .arg("tick/bare", 20)
               .arg("marked in ms", 12)
        << Qt::endl;
    for (int size : kSizes) {
        // Hard links to one small movie, so that every file is a real movie
        // read from the page cache.
        QStringList paths;
        for (int index = 0; index < size; ++index) {
            // Zero-padded names, so index 42 becomes movie00042.mov. Links left over from an
            // earlier run are reused, and a failed ::link ends the whole benchmark with false.
            const QString link = links.filePath(QStringLiteral("movie%1.mov").arg(index, 5, 10, QChar('0')));
            if (!QFile::exists(link) && ::link(QFile::encodeName(movie).constData(), QFile::encodeName(link).constData()) != 0)
                return false;
            paths.append(link);
        }
        // The files' checks alone, one after another: what a drop cannot do without.
        QList<ListedMovie> movies;
        // Checks each path once on this thread. This gives both the floor for a drop and the rows
        // the bare list gets. A rejected file leaves the count short, and the run returns false.
        const double checks = WallMilliseconds([&] {
            for (const QString &path : paths)
                if (const std::optional<ListedMovie> checked = CheckDroppedFile(path))
                    movies.append(*checked);
        });
        if (movies.size() != size)
            return false;

        std::vector<double> drops, bares, dropRatios, waits, firstTicks, ticks, bareTicks, tickRatios, markings;
        for (int round = 0; round < kRounds; ++round) {
            RemoveAllRows(list);
            // Flushes the removal's events so that their cost falls outside the timed drop.
            QCoreApplication::processEvents();
            double wait = 0;
            const double drop = WallMilliseconds([&] {
                // Made inside the timed work so that its gaps start with the drop. `wait` is read
                // before the watcher is destroyed at the end of the lambda.
                const LongestWait longest;
                DropFiles(*list.viewport(), paths);
                RunEventLoopWhile([&] { return lister.Listing(); });
                wait = longest.Milliseconds();
            });
            if (list.topLevelItemCount() != size)
                return false;
            // Built after the drop, so it takes the batch list's current size.
            BareList bare(list);
            const double filled = WallMilliseconds([&] { bare.Fill(movies); });
            drops.push_back(drop);
            bares.push_back(filled);
            // Ratios are taken in each round and then spread, rather than as a ratio of medians,
            // so one slow round on either side stays visible in the range.
            dropRatios.push_back(drop / filled);
            waits.push_back(wait);

            // Only the last row in the batch: the tick reads every row's box.
            list.topLevelItem(size - 1)->setCheckState(BatchColumn::Path, Qt::Checked);
            double marked = 0;
            // Returns the loop's CPU time for the whole tick, including the wait for marking to
            // finish, while `marked` receives the wall time of the same tick.
            const auto Tick = [&] {
                return EventLoopMilliseconds([&] {
                    marked = WallMilliseconds([&] {
                        lister.TimerB1_Action();
                        RunEventLoopWhile([&] { return lister.Marking(); });
                    });
                });
            };
            // The first tick after the drop marks every row; the next ones
            // are those of a list left as it is.
            firstTicks.push_back(Tick());
            // A second tick over a list unchanged since the first; this one is reported and
            // compared with the bare list's tick.
            const double tick = Tick();
            // Also processor time, so both sides of tick/bare are the same kind of time.
            const double bareTick = EventLoopMilliseconds([&] { bare.Tick(); });
            ticks.push_back(tick);
            bareTicks.push_back(bareTick);
            tickRatios.push_back(tick / bareTick);
            markings.push_back(marked);
        }
        out << QStringLiteral("%1 %2 %3 %4 %5 %6   %7 %8 %9 %10 %11")
                   .arg(size, 6)
                   .arg(SpreadOf(drops).median, 8, 'f', 1)
                   .arg(SpreadOf(bares).median, 8, 'f', 1)
                   .arg(Ratio(SpreadOf(dropRatios)), 20)
                   .arg(checks, 9, 'f', 1)
                   .arg(SpreadOf(waits).median, 8, 'f', 1)
                   .arg(SpreadOf(firstTicks).median, 8, 'f', 2)
                   .arg(SpreadOf(ticks).median, 8, 'f', 2)
                   .arg(SpreadOf(bareTicks).median, 8, 'f', 2)
                   .arg(Ratio(SpreadOf(tickRatios)), 20)
                   .arg(SpreadOf(markings).median, 12, 'f', 1)
            << Qt::endl;
    }
    out << "drop: from the drop to its last row listed; checks: the files' checks alone, one after another (the "
           "floor of a drop on one thread); wait: the longest the event loop went without turning during the drop; "
           "tick: the event loop's processor time for one tick of a list left as it is, goal under 20 ms at 10000 "
           "rows (1st tick: the one after the drop, which marks every row); marked in: from the tick to its rows "
           "marked"
        << Qt::endl;
    // Removing the hard links leaves `movie` itself in place.
    RemoveAllRows(list);
    links.removeRecursively();
    return true;
}

bool PrintDropStall(Window1 &window, const QString &folder, const QString &movie, QTextStream &out)
{
    QTreeWidget &list = *window.ListboxB1;
    // The list in front, as it is when the user drops on it.
    window.TabPanel1->SetValue(1);
    const BatchList &lister = *window.findChild<BatchList *>(QStringLiteral("BatchList"));
    // A separate folder, filled once and shared by every round.
    QDir links(QDir(folder).filePath(QStringLiteral("stall")));
    links.mkpath(QStringLiteral("."));
    QList<QUrl> urls;
    for (int index = 0; index < kStallFiles; ++index) {
        const QString link = links.filePath(QStringLiteral("movie%1.mov").arg(index, 5, 10, QChar('0')));
        if (!QFile::exists(link)
            && ::link(QFile::encodeName(movie).constData(), QFile::encodeName(link).constData()) != 0)
            return false;
        urls.append(QUrl::fromLocalFile(link));
    }

    std::vector<double> stalls, cpus, floors, ratios;
    for (int round = 0; round < kStallRounds; ++round) {
        RemoveAllRows(list);
        QCoreApplication::processEvents();
        // The floor is timed in every round, so each round's stall is divided by its own floor.
        const double floor = PathsMilliseconds(urls);
        // A fresh drag each round. It outlives both events that point at it, because the loop
        // below waits until the drop has been sent.
        ForeignDrag drag(urls);
        const QPoint at(20, 20);
        double stall = 0;
        double cpu = 0;
        bool dropped = false;
        {
            // The block ends the watchdog's timer before the checks below, so their time is not
            // counted.
            const LongestWait watchdog;
            // The drag enters, and is let go at the next turn of the loop.
            QTimer::singleShot(5, [&] {
                QDragEnterEvent enter(at, Qt::CopyAction, &drag, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(list.viewport(), &enter);
                QTimer::singleShot(5, [&] {
                    QDropEvent drop(QPointF(at), Qt::CopyAction, &drag, Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(list.viewport(), &drop);
                    dropped = true;
                });
            });
            // `dropped` is needed because Listing() is false until the drop has been handled;
            // without it the loop could end before the drop arrives.
            while (!dropped || lister.Listing())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            stall = watchdog.Milliseconds();
            cpu = watchdog.CpuMilliseconds();
        }
        if (list.topLevelItemCount() != kStallFiles)
            return false;
        // Noted on the first round only.
        if (round == 0 && !list.isVisible())
            out << "(the list is not on screen: its painting is not counted)" << Qt::endl;
        stalls.push_back(stall);
        cpus.push_back(cpu);
        floors.push_back(floor);
        ratios.push_back(stall / floor);
    }
    out << Qt::endl
        << "The event loop's longest stall while " << kStallFiles << " dropped movies are listed, median (lowest-highest) of "
        << kStallRounds << " rounds:" << Qt::endl
        << QStringLiteral("%1 %2 %3 %4 %5")
               .arg("rows", 6)
               .arg("stall ms", 24)
               .arg("cpu ms", 24)
               .arg("paths ms", 24)
               .arg("stall/paths", 24)
        << Qt::endl
        << QStringLiteral("%1 %2 %3 %4 %5")
               .arg(kStallFiles, 6)
               .arg(Shown(SpreadOf(stalls), 'f', 1), 24)
               .arg(Shown(SpreadOf(cpus), 'f', 1), 24)
               .arg(Shown(SpreadOf(floors), 'f', 1), 24)
               .arg(Ratio(SpreadOf(ratios)), 24)
        << Qt::endl
        << "stall: the longest the event loop went without turning, from the drag's entering to its last row "
           "listed, goal under 100 ms; cpu: the most processor time the event loop spent between two turns; paths: turning the drag's addresses into paths alone (the floor of a drop "
           "that reads its files' names on the event loop)"
        << Qt::endl;
    RemoveAllRows(list);
    links.removeRecursively();
    return true;
}

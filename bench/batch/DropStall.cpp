/*
 * Measures how long the event loop stalls while a large foreign drop on the batch list is listed.
 * It first makes kFiles hard links to one movie, then runs kRounds rounds. Each round empties the
 * list, times the bare path conversion, and sends a synthetic drag-enter and then a drop to the
 * list's viewport from chained single-shot timers. It then spins the event loop until the drop is
 * sent and the BatchList stops listing, while a Watchdog records the longest gap between loop
 * turns. The medians and spreads of all rounds are printed as one table row.
 */
#include "bench/batch/DropStall.h"

#include "batch/BatchList.h"
#include "mainwindow/ControlSelection.h"
#include "mainwindow/Window1.h"
#include "widgets/TabPanel.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <vector>

#include <time.h>
#include <unistd.h>

namespace {

// An odd count, so the middle element SpreadOf picks is a true median: index 3 of the 7 sorted
// values.
constexpr int kRounds = 7;
// Both the number of links made and the row count each round must end with; names are padded to
// five digits, enough for this count.
constexpr int kFiles = 10000;

// A drag from another program: its data arrives as the bytes of each format
// and is read again each time it is asked for, as the window system's drag
// data is.
class ForeignDrag : public QMimeData
{
public:
    // Builds the text/uri-list body once, with each encoded address followed by CRLF.
    explicit ForeignDrag(const QList<QUrl> &urls)
    {
        for (const QUrl &url : urls)
            uriList += url.toEncoded() + "\r\n";
    }
    // Only this one format is offered, so the base class's urls() has to get the address list
    // through retrieveData and parse it.
    QStringList formats() const override { return {QStringLiteral("text/uri-list")}; }

protected:
    // Hands back the stored bytes for the uri-list format and an empty QVariant for any other.
    QVariant retrieveData(const QString &format, QMetaType) const override
    {
        return format == QLatin1String("text/uri-list") ? QVariant(uriList) : QVariant();
    }

private:
    QByteArray uriList;
};

// CPU time of the calling thread alone, so time spent blocked in the event loop or lost to other
// processes does not count; seconds and nanoseconds are joined into one nanosecond figure.
double ThreadCpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e9 + now.tv_nsec;
}

// The longest the event loop went without turning while it lasts, and the
// most processor time it spent between two turns (which a busy machine does
// not stretch): a timer due every millisecond notes each turn.
class Watchdog
{
public:
    // The clock and the CPU baseline start before the timer does, so the first gap is measured
    // from construction, matching last = 0.
    Watchdog()
    {
        clock.start();
        lastCpu = ThreadCpuNanoseconds();
        // A precise timer, so the one-millisecond interval is not coarsened by timer slack.
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(1);
        // The lambda holds this, so the Watchdog must stay in place while its timer runs; the
        // timer is a member and dies with it.
        QObject::connect(&timer, &QTimer::timeout, [this] { Turned(); });
        timer.start();
    }
    // Each timeout closes one gap. For example, timeouts at 1 ms and 41 ms raise longest to
    // 40,000,000 ns, which Milliseconds reports as 40.
    void Turned()
    {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        const double cpu = ThreadCpuNanoseconds();
        mostCpu = std::max(mostCpu, cpu - lastCpu);
        lastCpu = cpu;
    }
    double Milliseconds() const { return longest / 1e6; }
    double CpuMilliseconds() const { return mostCpu / 1e6; }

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

// Takes a copy and sorts it; at least one value is needed, since front and the middle index are
// read unchecked.
Spread SpreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

// For example, median 12.34, low 10 and high 15 at precision 1 give "12.3 (10.0-15.0)".
QString Shown(const Spread &spread, int precision)
{
    return QStringLiteral("%1 (%2-%3)")
        .arg(spread.median, 0, 'f', precision)
        .arg(spread.low, 0, 'f', precision)
        .arg(spread.high, 0, 'f', precision);
}

// Turning the drag's addresses into paths, and nothing else.
double PathsMilliseconds(const QList<QUrl> &urls)
{
    // The timer starts before the reserve, so the allocation counts toward the floor.
    QElapsedTimer timer;
    timer.start();
    QStringList paths;
    paths.reserve(urls.size());
    for (const QUrl &url : urls)
        paths.append(url.toLocalFile());
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

bool PrintDropStall(Window1 &window, const QString &folder, const QString &movie, QTextStream &out)
{
    // The window must have ListboxB1, TabPanel1 and a child named BatchList, because each is
    // dereferenced unchecked.
    QTreeWidget &list = *window.ListboxB1;
    // The list in front, as it is when the user drops on it.
    window.TabPanel1->SetValue(1);
    const BatchList &lister = *window.findChild<BatchList *>(QStringLiteral("BatchList"));
    QDir links(QDir(folder).filePath(QStringLiteral("stall")));
    // Creates the stall folder and any missing parents.
    links.mkpath(QStringLiteral("."));
    QList<QUrl> urls;
    for (int index = 0; index < kFiles; ++index) {
        // Index 42 gives "movie00042.mov".
        const QString link = links.filePath(QStringLiteral("movie%1.mov").arg(index, 5, 10, QChar('0')));
        // Links left by an earlier run are reused. A hard link copies no movie bytes, but it fails
        // across file systems, and then the whole measurement gives false.
        if (!QFile::exists(link)
            && ::link(QFile::encodeName(movie).constData(), QFile::encodeName(link).constData()) != 0)
            return false;
        urls.append(QUrl::fromLocalFile(link));
    }

    std::vector<double> stalls, cpus, floors, ratios;
    for (int round = 0; round < kRounds; ++round) {
        // Clears without running the list's handler, then lets the loop finish any work the
        // clearing queued, so that work is not counted as stall.
        RemoveAllRows(list);
        QCoreApplication::processEvents();
        // The floor is timed each round outside the Watchdog, so its own cost never counts as
        // stall.
        const double floor = PathsMilliseconds(urls);
        ForeignDrag drag(urls);
        const QPoint at(20, 20);
        double stall = 0;
        double cpu = 0;
        bool dropped = false;
        {
            // Scoped to this block, so its timer stops as soon as the two figures are read.
            const Watchdog watchdog;
            // The drag enters, and is let go at the next turn of the loop.
            QTimer::singleShot(5, [&] {
                QDragEnterEvent enter(at, Qt::CopyAction, &drag, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(list.viewport(), &enter);
                QTimer::singleShot(5, [&] {
                    QDropEvent drop(QPointF(at), Qt::CopyAction, &drag, Qt::LeftButton, Qt::NoModifier);
                    // The drop is delivered synchronously, so everything its handler does on the
                    // loop counts in the gap between two watchdog turns.
                    QApplication::sendEvent(list.viewport(), &drop);
                    dropped = true;
                });
            });
            // WaitForMoreEvents blocks until an event arrives; the watchdog's one-millisecond
            // timer ensures one always does, so the Listing check keeps being made.
            while (!dropped || lister.Listing())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            stall = watchdog.Milliseconds();
            cpu = watchdog.CpuMilliseconds();
        }
        // Every link has to become a row; a short or long list makes the whole run false.
        if (list.topLevelItemCount() != kFiles)
            return false;
        // This is checked only in the first round, so the note is printed once.
        if (round == 0 && !list.isVisible())
            out << "(the list is not on screen: its painting is not counted)" << Qt::endl;
        stalls.push_back(stall);
        cpus.push_back(cpu);
        floors.push_back(floor);
        // For example, a 50 ms stall over a 5 ms floor gives a ratio of 10.
        ratios.push_back(stall / floor);
    }
    out << Qt::endl
        << "The event loop's longest stall while " << kFiles << " dropped movies are listed, median (lowest-highest) of "
        << kRounds << " rounds:" << Qt::endl
        << QStringLiteral("%1 %2 %3 %4 %5")
               .arg("rows", 6)
               .arg("stall ms", 24)
               .arg("cpu ms", 24)
               .arg("paths ms", 24)
               .arg("stall/paths", 24)
        << Qt::endl
        << QStringLiteral("%1 %2 %3 %4 %5")
               .arg(kFiles, 6)
               .arg(Shown(SpreadOf(stalls), 1), 24)
               .arg(Shown(SpreadOf(cpus), 1), 24)
               .arg(Shown(SpreadOf(floors), 1), 24)
               .arg(QStringLiteral("x") + Shown(SpreadOf(ratios), 2), 24)
        << Qt::endl
        << "stall: the longest the event loop went without turning, from the drag's entering to its last row "
           "listed, goal under 100 ms; cpu: the most processor time the event loop spent between two turns; paths: turning the drag's addresses into paths alone (the floor of a drop "
           "that reads its files' names on the event loop)"
        << Qt::endl;
    // Cleanup happens only on success; every early false return leaves the rows and links in
    // place.
    RemoveAllRows(list);
    links.removeRecursively();
    return true;
}

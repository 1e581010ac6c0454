// What a batch run costs beside what its stamps cost. Over a set of movies of
// mixed kinds and sizes, one of 1 GiB, made at start in a temporary folder,
// it drives the real run (the batch button of a real main window, the
// compiled scripts and the viewer) and prints for each movie, as medians:
// the run's time for that movie, the movie engine's stamp alone, and an
// ffmpeg remux adding a text track; beside them the physical floors (writing
// the new header and flushing twice; copying the file) and the bytes each
// step read. It also drops 500 files on the batch list and prints what the
// listing read per file. First it prints the peak resident size of runs over
// 10 and over 100 two-hour movies, then the batch list's drop and tick at
// 1,000 and 10,000 rows beside a bare list of the same rows, and the event
// loop's longest stall while 10,000 dropped movies are listed.
//
// Goals: the run within 2 x the engine's stamps; the remux at least 100 x
// slower than the run over the set; a drop reads headers, not media; the
// peak for 100 long movies within a few MiB of that for 10; a tick of the
// list under 20 ms of the event loop's time at 10,000 rows; no stall of the
// event loop over 100 ms while 10,000 dropped movies are listed.
//
// Usage: tambrelix-bench-batch [memory|list|stall]   (run it from a folder on
// the disk to measure; it needs about 2.5 GiB there for a while; "memory",
// "list" and "stall" print those figures alone)

#include "app/Startup.h"
#include "bench/BenchMovies.h"
#include "bench/batch/BatchListing.h"
#include "bench/batch/BatchMemory.h"
#include "batch/BatchList.h"
#include "mainwindow/ControlSelection.h"
#include "mainwindow/Window1.h"
#include "platform/desktop/MessageBox.h"
#include "platform/desktop/Paths.h"
#include "platform/movie/EditableMovie.h"
#include "platform/scripts/CompiledScriptRunner.h"
#include "platform/scripts/Scripts.h"
#include "platform/viewer/TextTrackSettings.h"
#include "platform/viewer/Viewer.h"
#include "presets/PresetTable.h"
#include "presets/TextTrackSettingsBuilder.h"
#include "shell/App.h"
#include "tests/support/DropFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int kRuns = 9;
const QString kWatermark = QStringLiteral("(c) Tambrelix benchmark");

QTextStream out(stdout);

// Bytes this process has read through system calls so far.
qint64 BytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return 0;
}

struct Timing
{
    double milliseconds = 0;
    qint64 bytesRead = 0;
    double cpuMilliseconds = 0; // the processor's share, without waiting for the disk
};

double CpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

Timing Measure(const std::function<void()> &work)
{
    const qint64 before = BytesRead();
    const double cpu = CpuMilliseconds();
    QElapsedTimer timer;
    timer.start();
    work();
    return {timer.nsecsElapsed() / 1e6, BytesRead() - before, CpuMilliseconds() - cpu};
}

// The median of several timings, with the bytes read by the median one.
Timing Median(std::vector<Timing> timings)
{
    std::sort(timings.begin(), timings.end(),
              [](const Timing &one, const Timing &other) { return one.milliseconds < other.milliseconds; });
    return timings[timings.size() / 2];
}

Timing Median(int runs, const std::function<void()> &work, const std::function<void()> &between = {})
{
    std::vector<Timing> timings;
    for (int run = 0; run < runs; ++run) {
        timings.push_back(Measure(work));
        if (between)
            between();
    }
    return Median(timings);
}

// The set: small movies of each kind the batch takes and a larger H.264 one;
// the 1 GiB one is made apart, from raw pictures at the disk's speed.
struct TestMovie
{
    QString name;
    QStringList arguments;
};

QList<TestMovie> MovieSet()
{
    const QStringList small{"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=10",
                            "-f", "lavfi", "-i", "sine=duration=10"};
    const QStringList h264{"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"};
    return {
        {"small.mov", small + h264 + QStringList{"-c:a", "aac"}},
        {"small.mp4", small + h264 + QStringList{"-c:a", "aac", "-movflags", "+faststart"}},
        {"small.3gp", small + QStringList{"-c:v", "mpeg4", "-c:a", "aac", "-ar", "16000", "-ac", "1"}},
        {"small.m4v", small + h264 + QStringList{"-an"}},
        {"hd.mp4", QStringList{"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=25:duration=30", "-f", "lavfi",
                               "-i", "sine=duration=30"}
                       + h264 + QStringList{"-c:a", "aac"}},
    };
}

// The least that an in-place stamp must do: append a header of that size to
// the file, flush, retype four bytes, flush again.
double FloorMilliseconds(const QString &folder, qint64 headerBytes)
{
    const QString scratch = QDir(folder).filePath("floor.bin");
    const QByteArray header(headerBytes, 'h');
    return Median(kRuns, [&] {
               const int file = ::open(QFile::encodeName(scratch).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
               if (::write(file, header.constData(), header.size()) < 0 || ::fsync(file) != 0
                   || ::pwrite(file, "free", 4, 0) < 0 || ::fsync(file) != 0)
                   QTextStream(stderr) << "the floor's scratch file cannot be written" << Qt::endl;
               ::close(file);
           })
        .milliseconds;
}

// Written files reach the disk, as a stamp's do, before their time is taken.
void Flush(const QString &path)
{
    const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    ::fsync(file);
    ::close(file);
}

double CopyMilliseconds(const QString &movie, const QString &copy)
{
    return Median(3, [&] {
               QFile::remove(copy);
               QFile::copy(movie, copy);
               Flush(copy);
           })
        .milliseconds;
}

// Subtitles lasting the whole movie, for the remux: one cue every half
// hour, since the muxer refuses a cue of more than about 35 minutes.
QString Subtitles(const QString &folder, const QString &movie)
{
    constexpr qint64 kCueMilliseconds = 30 * 60 * 1000;
    EditableMovie opened;
    opened.Open(movie);
    const qint64 milliseconds = qint64(opened.Duration() * 1000);
    const auto time = [](qint64 at) {
        return QStringLiteral("%1:%2:%3,%4")
            .arg(at / 3600000, 2, 10, QChar('0'))
            .arg(at / 60000 % 60, 2, 10, QChar('0'))
            .arg(at / 1000 % 60, 2, 10, QChar('0'))
            .arg(at % 1000, 3, 10, QChar('0'));
    };
    QByteArray cues;
    for (qint64 start = 0, number = 1; start < milliseconds; start += kCueMilliseconds, ++number)
        cues += QStringLiteral("%1\n%2 --> %3\n").arg(number).arg(time(start), time(std::min(start + kCueMilliseconds, milliseconds))).toUtf8()
                + kWatermark.toUtf8() + "\n\n";
    const QString path = QDir(folder).filePath("stamp.srt");
    QFile srt(path);
    srt.open(QIODevice::WriteOnly | QIODevice::Truncate);
    srt.write(cues);
    return path;
}

// The offscreen platform's remarks on every window the viewer opens.
void QuietWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtWarningMsg && type != QtDebugMsg && type != QtInfoMsg)
        QTextStream(stderr) << message << Qt::endl;
}

class SilentMessages : public MessageBoxPresenter
{
public:
    void Show(const QString &text) override { QTextStream(stderr) << "message: " << text << Qt::endl; }
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folder(QDir::current().filePath("tambrelix-bench-XXXXXX"));
    if (!folder.isValid())
        return 1;
    qputenv("XDG_DATA_HOME", QDir(folder.path()).filePath("home").toUtf8());
    App app(argc, argv);
    qInstallMessageHandler(QuietWarnings);

    Viewer viewer;
    CompiledScriptRunner runner;
    RegisterScripts(runner, viewer, [](Rgb16 start) { return start; });
    InstallScriptRunner(&runner);
    SilentMessages messages;
    InstallMessageBoxPresenter(&messages);
    Startup(app);
    OpenApplication(app);
    if (!app.myDB2)
        return 1;
    Window1 &window = Window1::Instance();
    PresetTable(*app.myDB2).InsertNew("Benchmark", kWatermark, QDateTime::currentDateTime(), 1);
    window.UpdateButton1->click();
    SelectRow(*window.PopupMenuB1, 1);
    QTreeWidget &list = *window.ListboxB1;
    QPushButton &batchButton = *window.SaveBevelB1;

    const auto WaitForListing = [&window] {
        const BatchList &lister = *window.findChild<BatchList *>(QStringLiteral("BatchList"));
        while (lister.Listing())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    const auto End = [](int status) {
        InstallMessageBoxPresenter(nullptr);
        InstallScriptRunner(nullptr);
        return status;
    };

    // Memory first, before the other figures leave anything behind; the
    // arguments "memory" and "list" print only theirs.
    const QStringList arguments = QCoreApplication::arguments();
    const bool stallOnly = arguments.contains(QStringLiteral("stall"));
    if (!arguments.contains(QStringLiteral("list")) && !stallOnly && !PrintBatchMemory(window, folder.path(), out))
        return End(1);
    if (arguments.contains(QStringLiteral("memory")))
        return End(0);
    const QString listed = folder.filePath(QStringLiteral("listed.mov"));
    if (!RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=2", "-c:v", "libx264", "-preset",
                    "ultrafast", "-pix_fmt", "yuv420p", listed})
        || (!stallOnly && !PrintBatchListing(window, folder.path(), listed, out))
        || !PrintDropStall(window, folder.path(), listed, out))
        return End(1);
    if (arguments.contains(QStringLiteral("list")) || stallOnly)
        return End(0);

    QStringList movies;
    for (const TestMovie &movie : MovieSet()) {
        out << "Making " << movie.name << "..." << Qt::endl;
        const QString path = folder.filePath(movie.name);
        if (!RunFfmpeg(movie.arguments + QStringList{path}))
            return 1;
        Flush(path);
        movies.append(path);
    }
    out << "Making 1GiB.mov..." << Qt::endl;
    movies.append(folder.filePath("1GiB.mov"));
    if (!MakeMovie(movies.last(), 1024))
        return 1;
    Flush(movies.last());

    // Dropping 500 files: links to the movies of the set, listed from their headers.
    QStringList drop;
    for (int index = 0; index < 500; ++index) {
        const QString &movie = movies[index % movies.size()];
        const QString link = folder.filePath(QStringLiteral("link%1.%2").arg(index).arg(QFileInfo(movie).suffix()));
        QFile::link(movie, link);
        drop.append(link);
    }
    qint64 dropBytes = 0;
    for (const QString &link : drop)
        dropBytes += QFileInfo(link).size();
    const Timing listing = Median(3, [&] { DropFiles(*list.viewport(), drop); WaitForListing(); }, [&] { list.clear(); });
    out << Qt::endl
        << QStringLiteral("Dropping 500 files: %1 ms in all, %2 ms and %3 bytes read a file (the files hold %4 bytes "
                          "a file; 1/%5 of it read)")
               .arg(listing.milliseconds, 0, 'f', 0)
               .arg(listing.milliseconds / 500, 0, 'f', 2)
               .arg(listing.bytesRead / 500)
               .arg(dropBytes / 500)
               .arg(dropBytes / std::max<qint64>(listing.bytesRead, 1))
        << Qt::endl;
    for (const QString &link : drop)
        QFile::remove(link);

    DropFiles(*list.viewport(), movies);
    WaitForListing();
    if (list.topLevelItemCount() != movies.size())
        return 1;

    out << Qt::endl
        << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
               .arg("movie", -10)
               .arg("MiB", 6)
               .arg("header", 8)
               .arg("run ms", 9)
               .arg("read", 10)
               .arg("stamp ms", 9)
               .arg("floor ms", 9)
               .arg("remux ms", 9)
               .arg("copy ms", 9)
        << QStringLiteral("   run/stamp  remux/run  cpu: run  stamp")
        << Qt::endl;
    double runTotal = 0;
    double stampTotal = 0;
    double remuxTotal = 0;
    for (int row = 0; row < movies.size(); ++row) {
        const QString &path = movies[row];
        for (int other = 0; other < list.topLevelItemCount(); ++other)
            list.topLevelItem(other)->setCheckState(BatchColumn::Path, other == row ? Qt::Checked : Qt::Unchecked);
        const qint64 headerBytes = [&] {
            // The bytes a stamp appends: the new header, the text and the box heads.
            const qint64 before = QFileInfo(path).size();
            EditableMovie probe;
            probe.Open(path);
            probe.AddTextTrack(kWatermark, DefaultTextTrackProperties(probe.PictureSize()));
            probe.Save();
            return QFileInfo(path).size() - before;
        }();

        // The run and the engine's stamp take turns, so that both meet the
        // disk in the same state.
        const QStringList settings = BuildTextTrackSettings(1, window);
        std::vector<Timing> runs;
        std::vector<Timing> stamps;
        for (int turn = 0; turn < kRuns; ++turn) {
            runs.push_back(Measure([&] {
                batchButton.setEnabled(true);
                batchButton.click();
            }));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            stamps.push_back(Measure([&] {
                EditableMovie movie;
                movie.Open(path);
                TextTrackProperties properties = DefaultTextTrackProperties(movie.PictureSize());
                movie.AddTextTrack(kWatermark, properties);
                ApplyTextTrackSettings(settings, properties);
                movie.SetTextProperties(movie.TrackCount(), properties);
                movie.Save();
            }));
        }
        const Timing run = Median(runs);
        const Timing stamp = Median(stamps);

        const QString remuxed = folder.filePath("remux." + QFileInfo(path).suffix());
        const QString srt = Subtitles(folder.path(), path);
        const Timing remux = Median(3, [&] {
            if (RunFfmpeg({"-i", path, "-i", srt, "-map", "0", "-map", "1", "-c", "copy", "-c:s", "mov_text", remuxed}))
                Flush(remuxed);
        });
        const double copy = CopyMilliseconds(path, remuxed);
        QFile::remove(remuxed);
        const double floor = FloorMilliseconds(folder.path(), headerBytes);

        runTotal += run.milliseconds;
        stampTotal += stamp.milliseconds;
        remuxTotal += remux.milliseconds;
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                   .arg(QFileInfo(path).fileName(), -10)
                   .arg(QFileInfo(path).size() / 1048576.0, 6, 'f', 1)
                   .arg(headerBytes, 8)
                   .arg(run.milliseconds, 9, 'f', 2)
                   .arg(run.bytesRead, 10)
                   .arg(stamp.milliseconds, 9, 'f', 2)
                   .arg(floor, 9, 'f', 2)
                   .arg(remux.milliseconds, 9, 'f', 1)
                   .arg(copy, 9, 'f', 1)
            << QStringLiteral("   %1  %2  %3 %4")
                   .arg(run.milliseconds / stamp.milliseconds, 9, 'f', 2)
                   .arg(remux.milliseconds / run.milliseconds, 9, 'f', 1)
                   .arg(run.cpuMilliseconds, 9, 'f', 2)
                   .arg(stamp.cpuMilliseconds, 6, 'f', 2)
            << Qt::endl;
    }
    out << Qt::endl
        << QStringLiteral("Over the set: run / engine stamps x%1 (goal 2 or less); remux / run x%2 (goal 100 or more)")
               .arg(runTotal / stampTotal, 0, 'f', 2)
               .arg(remuxTotal / runTotal, 0, 'f', 1)
        << Qt::endl;
    return End(0);
}

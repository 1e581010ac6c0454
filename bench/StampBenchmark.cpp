// Stamping a movie in place, measured honestly: every figure is taken in
// this one process and every side flushes what it writes. The stamp is
// measured against its physical floor (the same bytes written with the two
// ordered flushes a crash-safe save needs) in the same rounds, the one or
// the other first by turns, for at least 9 rounds, on the disk and in a
// folder in memory (/dev/shm) where there is one; it prints the median and
// the range of the per-round ratios, of the time the benchmark's thread
// spent on the processor (which other programs' load changes little) and
// of the time that passed. Beside each row, where the stamp's time goes:
// each step of a save, as a ratio to the floor. Beside them, as ratios to
// the floor: the plain alternatives (copying the file, an FFmpeg remux that
// adds a text track).
//
// The movies are made in a temporary folder at start: a 2-hour H.264 movie,
// whose header is several MB, two 2-minute movies with small headers and a
// 1 GiB movie of raw video. It also lists the tracks of movies with 800,
// 1,600 and 3,200 tracks and stamps the small movies ten times in a row each.
//
// A small movie followed by 8,000 and by 100,000 top-level boxes of 8 bytes
// is stamped against the same movie without them, in the same rounds.
//
// Usage: tambrelix-bench-stamp [RUNS] [--many-boxes | --two-hours]   (default:
// 5; rounds: at least 9); --many-boxes measures only the movies with many
// top-level boxes, --two-hours only the stamp of the 2-hour movie against
// its floor.

#include "bench/BenchMovies.h"
#include "platform/movie/EditableMovie.h"
#include "platform/movie/FileMovieSource.h"
#include "platform/movie/FourCC.h"
#include "platform/movie/InPlaceSaver.h"
#include "platform/movie/MovieEditor.h"
#include "platform/movie/MovieFileWriter.h"
#include "platform/movie/MovieReader.h"
#include "platform/movie/SampleTables.h"
#include "platform/movie/SavePlanner.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <time.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

QTextStream out(stdout);

bool Sync(const QString &path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDWR);
    const bool synced = descriptor >= 0 && ::fsync(descriptor) == 0;
    if (descriptor >= 0)
        ::close(descriptor);
    return synced;
}

// The median of several timed runs, with the fastest and the slowest.
struct Timing
{
    double median = 0;
    double fastest = 0;
    double slowest = 0;
};

// The times of `runs` runs of `step`, in seconds; `reset` runs untimed before each.
Timing Median(int runs, const std::function<bool()> &step, const std::function<void()> &reset = [] {})
{
    std::vector<double> seconds;
    for (int run = 0; run < runs; ++run) {
        reset();
        QElapsedTimer timer;
        timer.start();
        if (!step())
            qFatal("a benchmark step failed");
        seconds.push_back(timer.nsecsElapsed() / 1e9);
    }
    std::sort(seconds.begin(), seconds.end());
    return {seconds[seconds.size() / 2], seconds.front(), seconds.back()};
}

// FFmpeg's muxer rewriting every stream into a new QuickTime file with a
// text track added, then flushed: what a remux-based stamp costs.
bool RemuxWithText(const QString &from, const QString &to, double seconds)
{
    AVFormatContext *input = nullptr;
    if (avformat_open_input(&input, QFile::encodeName(from).constData(), nullptr, nullptr) < 0)
        return false;
    avformat_find_stream_info(input, nullptr);
    AVFormatContext *output = nullptr;
    avformat_alloc_output_context2(&output, nullptr, "mov", QFile::encodeName(to).constData());
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        AVStream *stream = avformat_new_stream(output, nullptr);
        avcodec_parameters_copy(stream->codecpar, input->streams[i]->codecpar);
        stream->codecpar->codec_tag = 0;
        stream->time_base = input->streams[i]->time_base;
    }
    AVStream *text = avformat_new_stream(output, nullptr);
    text->codecpar->codec_type = AVMEDIA_TYPE_SUBTITLE;
    text->codecpar->codec_id = AV_CODEC_ID_MOV_TEXT;
    text->time_base = {1, 1000};
    bool done = avio_open(&output->pb, QFile::encodeName(to).constData(), AVIO_FLAG_WRITE) >= 0
                && avformat_write_header(output, nullptr) >= 0;
    AVPacket *packet = av_packet_alloc();
    const QByteArray stamp = QByteArray("\0\x0f", 2) + "Benchmark stamp";
    av_new_packet(packet, int(stamp.size()));
    std::copy(stamp.begin(), stamp.end(), packet->data);
    packet->stream_index = text->index;
    packet->pts = packet->dts = 0;
    packet->duration = int64_t(seconds * 1000);
    done = done && av_interleaved_write_frame(output, packet) >= 0;
    while (done && av_read_frame(input, packet) >= 0) {
        av_packet_rescale_ts(packet, input->streams[packet->stream_index]->time_base,
                             output->streams[packet->stream_index]->time_base);
        packet->pos = -1;
        done = av_interleaved_write_frame(output, packet) >= 0;
    }
    av_packet_free(&packet);
    done = done && av_write_trailer(output) >= 0;
    avio_closep(&output->pb);
    avformat_free_context(output);
    avformat_close_input(&input);
    return done && Sync(to);
}

QString Milliseconds(const Timing &timing)
{
    return QStringLiteral("%1 ms (%2 to %3)")
        .arg(timing.median * 1000, 10, 'f', 2)
        .arg(timing.fastest * 1000, 0, 'f', 2)
        .arg(timing.slowest * 1000, 0, 'f', 2);
}

QString Row(const QString &name, const Timing &timing, const Timing &floor)
{
    return QStringLiteral("  %1 %2   x%3 the floor").arg(name, -48).arg(Milliseconds(timing), -32).arg(timing.median / floor.median, 8, 'f', 2);
}

Timing Summary(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

// A movie whose bytes from its header on are put back between runs, untimed.
class StampedMovie
{
public:
    explicit StampedMovie(const QString &path) : path_(path), file_(path)
    {
        size_ = QFileInfo(path).size();
        FileMovieSource source(path);
        const MovieDocument document = ReadMovieDocument(source);
        headerSize_ = document.LiveMoov().size;
        headerOffset_ = document.LiveMoov().offset;
        duration_ = document.DurationSeconds();
        if (!file_.open(QIODevice::ReadWrite))
            qFatal("the movie cannot be opened");
        file_.seek(qint64(headerOffset_));
        pristine_ = file_.read(size_ - qint64(headerOffset_));
    }

    void Restore()
    {
        file_.resize(qint64(headerOffset_));
        file_.seek(qint64(headerOffset_));
        file_.write(pristine_);
        file_.flush();
        ::fsync(file_.handle());
    }

    // Open, add a text track, save: what a batch run does to each movie.
    bool Stamp()
    {
        EditableMovie editable;
        const bool stamped = editable.Open(path_)
                             && editable.AddTextTrack("Benchmark stamp", DefaultTextTrackProperties(editable.PictureSize()))
                             && editable.Save();
        written_ = QFileInfo(path_).size() - size_;
        return stamped;
    }

    // The first stamp, untimed, as a long-lived process has stamped before;
    // it tells how many bytes the floor writes, which are made here, so
    // that the floor does not time making them.
    bool FirstStamp()
    {
        Restore();
        if (!Stamp())
            return false;
        floorBytes_ = QByteArray(written_, 'x');
        Restore();
        return true;
    }

    // The physical floor of a stamp: the bytes it appends written and
    // flushed, then the four bytes that retire the old header written and
    // flushed.
    bool Floor()
    {
        const QByteArray &bytes = floorBytes_;
        const int descriptor = file_.handle();
        return ::pwrite(descriptor, bytes.constData(), size_t(bytes.size()), off_t(size_)) == bytes.size()
               && ::fsync(descriptor) == 0 && ::pwrite(descriptor, "moov", 4, off_t(headerOffset_ + 4)) == 4
               && ::fsync(descriptor) == 0;
    }

    qint64 Size() const { return size_; }
    uint64_t HeaderSize() const { return headerSize_; }
    double Duration() const { return duration_; }
    qint64 Written() const { return written_; }

private:
    QString path_;
    QFile file_;
    qint64 size_ = 0;
    uint64_t headerSize_ = 0;
    uint64_t headerOffset_ = 0;
    double duration_ = 0;
    QByteArray pristine_;
    qint64 written_ = 0;
    QByteArray floorBytes_;
};

// The seconds this thread has spent on the processor.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// What one step took: the time that passed, and the time this thread spent
// on the processor.
struct Spent
{
    double wall = 0;
    double cpu = 0;
};

Spent Measure(const std::function<bool()> &step)
{
    QElapsedTimer timer;
    const double cpu = ThreadSeconds();
    timer.start();
    if (!step())
        qFatal("a benchmark step failed");
    return {timer.nsecsElapsed() / 1e9, ThreadSeconds() - cpu};
}

// One step on a movie, from the movie as it was.
Spent Timed(StampedMovie &stamped, const std::function<bool()> &step)
{
    stamped.Restore();
    return Measure(step);
}

// The steps of a save, each on its own clock: what EditableMovie's Open,
// AddTextTrack and Save do, in the same order.
struct Phases
{
    static constexpr int kCount = 7;
    static constexpr const char *kNames[kCount] = {"open", "add", "plan (media extent)", "compare under the lock",
                                                    "write", "after-write check", "apply"};
    std::array<std::vector<double>, kCount> cpu;

    bool Stamp(const QString &path)
    {
        std::array<double, kCount> spent{};
        int phase = 0;
        double mark = ThreadSeconds();
        const auto next = [&] {
            const double now = ThreadSeconds();
            spent[size_t(phase++)] = now - mark;
            mark = now;
        };
        try {
            FileMovieSource source(path);
            MovieDocument document = ReadMovieDocument(source);
            next();
            int width = 0;
            int height = 0;
            document.PictureSize(width, height);
            MovieEditor(document, source)
                .Apply(AddTextTrackEdit{"Benchmark stamp", DefaultTextTrackProperties(QSize(width, height))});
            next();
            DiskMovieFileWriter writer(path);
            SavePlan plan = PlanSave(document, *writer.Reader());
            next();
            writer.Lock();
            CheckFileUnchanged(document, plan, *writer.Reader());
            next();
            SaveInPlace(plan, writer);
            next();
            const std::unique_ptr<MovieSource> saved = writer.Reader();
            const bool held = FileHoldsSave(plan, *saved);
            next();
            ApplySavedPlan(document, plan, *saved);
            writer.Unlock();
            next();
            if (!held)
                return false;
        } catch (const MovieError &) {
            return false;
        }
        for (int i = 0; i < kCount; ++i)
            cpu[size_t(i)].push_back(spent[size_t(i)]);
        return true;
    }

    // Each step's median as a ratio to the floor, and their sum.
    QString Line(double floor) const
    {
        QStringList parts;
        double sum = 0;
        for (int i = 0; i < kCount; ++i) {
            std::vector<double> values = cpu[size_t(i)];
            std::sort(values.begin(), values.end());
            const double median = values[values.size() / 2];
            sum += median;
            parts << QStringLiteral("%1 %2").arg(kNames[i]).arg(median / floor, 0, 'f', 2);
        }
        return QStringLiteral("  where the stamp's processor time goes, each step's median / the floor's: %1; sum x%2")
            .arg(parts.join(", "))
            .arg(sum / floor, 0, 'f', 2);
    }
};

// The per-round ratios of `numerator` to `denominator`.
std::vector<double> Ratios(const std::vector<Spent> &numerator, const std::vector<Spent> &denominator, bool cpu)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < numerator.size(); ++i)
        ratios.push_back(cpu ? numerator[i].cpu / denominator[i].cpu : numerator[i].wall / denominator[i].wall);
    return ratios;
}

std::vector<double> Wall(const std::vector<Spent> &spent)
{
    std::vector<double> values;
    for (const Spent &one : spent)
        values.push_back(one.wall);
    return values;
}

std::vector<double> Cpu(const std::vector<Spent> &spent)
{
    std::vector<double> values;
    for (const Spent &one : spent)
        values.push_back(one.cpu);
    return values;
}

QString RatioLine(const QString &what, const std::vector<double> &ratios, const QString &goal)
{
    const Timing ratio = Summary(ratios);
    return QStringLiteral("  %1, round by round: x%2 median [x%3 - x%4]%5")
        .arg(what)
        .arg(ratio.median, 0, 'f', 2)
        .arg(ratio.fastest, 0, 'f', 2)
        .arg(ratio.slowest, 0, 'f', 2)
        .arg(goal.isEmpty() ? QString() : QStringLiteral(" (goal: %1)").arg(goal));
}

QString Load()
{
    QFile file("/proc/loadavg");
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(' ', 0, 0) : QStringLiteral("?");
}

// The stamp against its floor, both in every round, the one or the other
// first by turns: a change in what the disk's flushes cost between rounds
// then weighs on both sides alike. Prints the median and the range of the
// per-round ratios.
bool BenchAgainstFloor(const QString &title, const QString &movie, int rounds, const QString &goal)
{
    StampedMovie stamped(movie);
    if (!stamped.FirstStamp())
        return false;
    std::vector<Spent> stamps;
    std::vector<Spent> floors;
    Phases phases;
    const auto timed = [&](const std::function<bool()> &step) { return Timed(stamped, step); };
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            stamps.push_back(timed([&] { return stamped.Stamp(); }));
            floors.push_back(timed([&] { return stamped.Floor(); }));
        } else {
            floors.push_back(timed([&] { return stamped.Floor(); }));
            stamps.push_back(timed([&] { return stamped.Stamp(); }));
        }
        stamped.Restore();
        if (!phases.Stamp(movie))
            return false;
    }
    stamped.Restore();
    out << QStringLiteral("%1: %2 MB, header %3 MB; the stamp writes %4 bytes; %5 rounds, each side first by turns; "
                          "load %6")
               .arg(title)
               .arg(stamped.Size() / 1e6, 0, 'f', 1)
               .arg(stamped.HeaderSize() / 1e6, 0, 'f', 2)
               .arg(stamped.Written())
               .arg(rounds)
               .arg(Load())
        << Qt::endl;
    out << QStringLiteral("  %1 %2   processor %3").arg("floor: the same bytes written, two ordered fsyncs", -48)
               .arg(Milliseconds(Summary(Wall(floors))))
               .arg(Milliseconds(Summary(Cpu(floors))).trimmed())
        << Qt::endl;
    out << QStringLiteral("  %1 %2   processor %3").arg("stamp in place (open, add, save: 2 fsyncs)", -48)
               .arg(Milliseconds(Summary(Wall(stamps))))
               .arg(Milliseconds(Summary(Cpu(stamps))).trimmed())
        << Qt::endl;
    out << RatioLine("stamp / floor, processor time", Ratios(stamps, floors, true), goal) << Qt::endl;
    out << RatioLine("stamp / floor, time passed", Ratios(stamps, floors, false), QString()) << Qt::endl;
    out << phases.Line(Summary(Cpu(floors)).median) << Qt::endl;
    return true;
}

// The stamp beside the plain alternatives: copying the file and an FFmpeg
// remux, each flushed, as ratios to the stamp's floor.
bool BenchAlternatives(const QString &title, const QString &movie, int runs)
{
    StampedMovie stamped(movie);
    if (!stamped.FirstStamp())
        return false;
    const Timing floor = Median(runs, [&] { return stamped.Floor(); }, [&] { stamped.Restore(); });
    stamped.Restore();
    const QString copied = movie + ".copy.mov";
    const Timing copy = Median(runs, [&] { return QFile::copy(movie, copied) && Sync(copied); },
                               [&] { QFile::remove(copied); });
    QFile::remove(copied);
    const QString remuxed = movie + ".remux.mov";
    const Timing remux = Median(runs, [&] { return RemuxWithText(movie, remuxed, stamped.Duration()); },
                                [&] { QFile::remove(remuxed); });
    QFile::remove(remuxed);
    out << QStringLiteral("%1, the alternatives (medians of %2 runs)").arg(title).arg(runs) << Qt::endl;
    out << Row("floor: the same bytes written, two ordered fsyncs", floor, floor) << Qt::endl;
    out << Row("copy the file, one fsync", copy, floor) << Qt::endl;
    out << Row("FFmpeg remux with a text track, one fsync", remux, floor) << Qt::endl;
    return true;
}

// The stamp against its floor in the benchmark's folder on the disk, and in
// a folder in memory (tmpfs), where flushes cost nothing, when there is one.
bool BenchOnDiskAndInMemory(const QString &title, const QString &movie, const QString &memoryFolder, int rounds)
{
    if (!BenchAgainstFloor(title + " on the disk", movie, rounds, QStringLiteral("x1.3, time passed")))
        return false;
    if (memoryFolder.isEmpty())
        return true;
    const QString inMemory = QDir(memoryFolder).filePath(QFileInfo(movie).fileName());
    QFile::remove(inMemory);
    const bool done = QFile::copy(movie, inMemory) && BenchAgainstFloor(title + " in memory (tmpfs)", inMemory, rounds,
                                                                    QStringLiteral("x4, processor time"));
    QFile::remove(inMemory);
    return done;
}

// A copy of `movie` in `dir` with `tracks` text tracks added.
QString MovieWithTextTracks(const QDir &dir, const QString &movie, int tracks)
{
    const QString path = dir.filePath(QStringLiteral("tracks-%1.mov").arg(tracks));
    QFile::remove(path);
    QFile::copy(movie, path);
    FileMovieSource source(path);
    MovieDocument document = ReadMovieDocument(source);
    MovieEditor editor(document, source);
    for (int track = 0; track < tracks; ++track)
        editor.Apply(AddTextTrackEdit{"track", DefaultTextTrackProperties(QSize(320, 240))});
    SavePlan plan = PlanSave(document, source);
    DiskMovieFileWriter writer(path);
    SaveInPlace(plan, writer);
    return path;
}

// Opening a movie with 800, 1,600 and 3,200 tracks and listing every one, as
// the track list does, each size in every round, in turns. Beside each, its
// floor: reading the movie's header from the page cache. The per-round
// ratios of each size to the one of half as many tracks are 2 where listing
// costs what the tracks do.
bool BenchManyTracks(const QDir &dir, const QString &movie, int rounds)
{
    struct Size
    {
        int tracks = 0;
        QString path;
        uint64_t headerOffset = 0;
        uint64_t headerSize = 0;
        std::vector<double> lists;
        std::vector<double> floors;
    };
    std::vector<Size> sizes;
    for (int tracks : {800, 1600, 3200}) {
        Size size;
        size.tracks = tracks;
        size.path = MovieWithTextTracks(dir, movie, tracks);
        FileMovieSource source(size.path);
        const MovieDocument document = ReadMovieDocument(source);
        size.headerOffset = document.LiveMoov().offset;
        size.headerSize = document.LiveMoov().size;
        sizes.push_back(std::move(size));
    }
    const auto list = [](const Size &size) {
        EditableMovie editable;
        if (!editable.Open(size.path) || editable.TrackCount() < size.tracks)
            return false;
        double total = 0;
        for (int number = 1; number <= editable.TrackCount(); ++number)
            total += editable.Track(number).duration;
        return total > 0;
    };
    const auto readHeader = [](const Size &size) {
        QFile file(size.path);
        return file.open(QIODevice::ReadOnly) && file.seek(qint64(size.headerOffset))
               && file.read(qint64(size.headerSize)).size() == qint64(size.headerSize);
    };
    const auto timed = [](const std::function<bool()> &step) {
        QElapsedTimer timer;
        timer.start();
        if (!step())
            qFatal("a benchmark step failed");
        return timer.nsecsElapsed() / 1e9;
    };
    for (const Size &size : sizes)
        if (!list(size)) // once untimed, as the track list reads a file the system has read before
            return false;
    std::vector<std::vector<double>> doublings(sizes.size() - 1);
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < sizes.size(); ++i) {
            Size &size = sizes[(i + size_t(round)) % sizes.size()];
            size.floors.push_back(timed([&] { return readHeader(size); }));
            size.lists.push_back(timed([&] { return list(size); }));
        }
        for (size_t i = 1; i < sizes.size(); ++i)
            doublings[i - 1].push_back(sizes[i].lists.back() / sizes[i - 1].lists.back());
    }
    out << QStringLiteral("Movies of many tracks: open and list every track; %1 rounds, the sizes in turns (goal: 20 ms "
                          "at 800 tracks)")
               .arg(rounds)
        << Qt::endl;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const Size &size = sizes[i];
        out << QStringLiteral("  %1 tracks, header %2 MB: %3   floor (reading the header) %4")
                   .arg(size.tracks, 5)
                   .arg(size.headerSize / 1e6, 0, 'f', 2)
                   .arg(Milliseconds(Summary(size.lists)))
                   .arg(Milliseconds(Summary(size.floors)).trimmed())
            << Qt::endl;
        if (i == 0)
            continue;
        const Timing ratio = Summary(doublings[i - 1]);
        out << QStringLiteral("    %1 / %2 tracks, round by round: x%3 median [x%4 - x%5] (linear: x2)")
                   .arg(size.tracks)
                   .arg(sizes[i - 1].tracks)
                   .arg(ratio.median, 0, 'f', 2)
                   .arg(ratio.fastest, 0, 'f', 2)
                   .arg(ratio.slowest, 0, 'f', 2)
            << Qt::endl;
    }
    for (const Size &size : sizes)
        QFile::remove(size.path);
    return true;
}

// The movie followed by `count` 8-byte top-level boxes, as the format
// allows, stamped against the movie without them: both in every round, the
// one or the other first by turns, with the floor of the stamp beside them.
bool BenchManyTopLevelBoxes(const QString &title, const QString &movie, int count, int rounds)
{
    const QString boxed = movie + QStringLiteral(".%1-boxes.mov").arg(count);
    QFile::remove(boxed);
    if (!QFile::copy(movie, boxed))
        return false;
    {
        QFile file(boxed);
        if (!file.open(QIODevice::Append)
            || file.write((QByteArray::fromHex("00000008") + "wide").repeated(count)) != 8 * qint64(count))
            return false;
    }
    StampedMovie plain(movie);
    StampedMovie many(boxed);
    if (!plain.FirstStamp() || !many.FirstStamp())
        return false;
    std::vector<Spent> floors;
    std::vector<Spent> without;
    std::vector<Spent> with;
    Phases phases;
    for (int round = 0; round < rounds; ++round) {
        const auto stampWithout = [&] { without.push_back(Timed(plain, [&] { return plain.Stamp(); })); };
        const auto stampWith = [&] { with.push_back(Timed(many, [&] { return many.Stamp(); })); };
        if (round % 2 == 0) {
            stampWithout();
            stampWith();
        } else {
            stampWith();
            stampWithout();
        }
        floors.push_back(Timed(many, [&] { return many.Floor(); }));
        many.Restore();
        if (!phases.Stamp(boxed))
            return false;
    }
    many.Restore();
    plain.Restore();
    QFile::remove(boxed);
    out << QStringLiteral("%1 followed by %2 top-level boxes of 8 bytes; %3 rounds, each side first by turns; load %4")
               .arg(title)
               .arg(count)
               .arg(rounds)
               .arg(Load())
        << Qt::endl;
    out << QStringLiteral("  %1 %2   processor %3").arg("floor: the stamp's bytes, two ordered fsyncs", -48)
               .arg(Milliseconds(Summary(Wall(floors))))
               .arg(Milliseconds(Summary(Cpu(floors))).trimmed())
        << Qt::endl;
    out << QStringLiteral("  %1 %2   processor %3").arg("stamp of the movie without them", -48)
               .arg(Milliseconds(Summary(Wall(without))))
               .arg(Milliseconds(Summary(Cpu(without))).trimmed())
        << Qt::endl;
    out << QStringLiteral("  %1 %2   processor %3").arg("stamp of the movie with them", -48)
               .arg(Milliseconds(Summary(Wall(with))))
               .arg(Milliseconds(Summary(Cpu(with))).trimmed())
        << Qt::endl;
    out << RatioLine("with / without, processor time", Ratios(with, without, true), QStringLiteral("under x3")) << Qt::endl;
    out << RatioLine("with / without, time passed", Ratios(with, without, false), QString()) << Qt::endl;
    out << phases.Line(Summary(Cpu(floors)).median) << Qt::endl;
    return true;
}

// The same on the disk and in a folder in memory (tmpfs) when there is one.
bool BenchManyTopLevelBoxes(const QString &title, const QString &movie, const QString &memoryFolder, int rounds)
{
    for (const int count : {8'000, 100'000})
        if (!BenchManyTopLevelBoxes(title + " on the disk", movie, count, rounds))
            return false;
    if (memoryFolder.isEmpty())
        return true;
    const QString inMemory = QDir(memoryFolder).filePath(QFileInfo(movie).fileName());
    QFile::remove(inMemory);
    bool done = QFile::copy(movie, inMemory);
    for (const int count : {8'000, 100'000})
        done = done && BenchManyTopLevelBoxes(title + " in memory (tmpfs)", inMemory, count, rounds);
    QFile::remove(inMemory);
    return done;
}

// Ten stamps in a row on one movie, as batch runs stamp it again and again:
// how often its header still comes before its media, and how much the file
// grows beside the text samples and the growth of its header.
bool BenchTenStamps(const QString &title, const QString &movie)
{
    const auto header = [&](int &tracks, uint64_t &offset) {
        FileMovieSource source(movie);
        const MovieDocument document = ReadMovieDocument(source);
        tracks = int(document.Tracks().size());
        offset = document.LiveMoov().offset;
        const TopLevelBox *media = document.Layout().First(FourCC("mdat"));
        return std::pair(document.LiveMoov().size, media && offset < media->offset);
    };
    int tracks = 0;
    uint64_t offset = 0;
    const qint64 size = QFileInfo(movie).size();
    const uint64_t firstHeader = header(tracks, offset).first;
    const int originalTracks = tracks;
    int headerFirst = 0;
    uint64_t lastHeader = firstHeader;
    for (int stamp = 0; stamp < 10; ++stamp) {
        EditableMovie editable;
        if (!editable.Open(movie)
            || !editable.AddTextTrack("Benchmark stamp", DefaultTextTrackProperties(editable.PictureSize()))
            || !editable.Save())
            return false;
        const auto [bytes, first] = header(tracks, offset);
        lastHeader = bytes;
        headerFirst += first ? 1 : 0;
    }
    // The text samples, each in a media box of its own.
    FileMovieSource source(movie);
    const MovieDocument document = ReadMovieDocument(source);
    uint64_t samples = 0;
    for (int number = originalTracks + 1; number <= tracks; ++number)
        if (const Box *stbl = document.Trak(number).Find({FourCC("mdia"), FourCC("minf"), FourCC("stbl")})) {
            SampleSizes sizes(*stbl);
            samples += sizes.Take(sizes.Count()) + 8 * sizes.Count();
        }
    const qint64 growth = QFileInfo(movie).size() - size;
    out << QStringLiteral("%1, 10 stamps in a row: header first after %2 of 10; grew %3 bytes, against text samples "
                          "%4 + header growth %5 = %6 (the header: %7 bytes at first)")
               .arg(title)
               .arg(headerFirst)
               .arg(growth)
               .arg(samples)
               .arg(lastHeader - firstHeader)
               .arg(samples + lastHeader - firstHeader)
               .arg(firstHeader)
        << Qt::endl;
    return true;
}
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    const bool onlyManyBoxes = arguments.removeAll(QStringLiteral("--many-boxes")) > 0;
    const bool onlyTwoHours = arguments.removeAll(QStringLiteral("--two-hours")) > 0;
    const int runs = arguments.isEmpty() ? 5 : std::max(1, arguments.front().toInt());
    // The stamp and its floor take turns for this many rounds at least.
    const int rounds = std::max(9, runs);
    QTemporaryDir dir(QDir::current().filePath("tambrelix-bench-XXXXXX"));
    if (!dir.isValid())
        return 1;
    const QDir folder(dir.path());
    std::unique_ptr<QTemporaryDir> inMemory;
    if (QDir("/dev/shm").exists())
        inMemory = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/tambrelix-bench-XXXXXX"));
    const QString memory = inMemory && inMemory->isValid() ? inMemory->path() : QString();

    // A 2-minute movie with room after its header, as writers leave for later
    // edits, and the same with its header at the end: small headers.
    const QString padded = folder.filePath("padded.mov");
    const QString atTheEnd = folder.filePath("header-at-the-end.mov");
    const QStringList twoMinutes{"-f", "lavfi", "-i", "color=size=32x32:rate=25", "-t", "120", "-c:v", "libx264",
                                 "-preset", "ultrafast"};
    if (onlyManyBoxes)
        return RunFfmpeg(twoMinutes + QStringList{atTheEnd})
                       && BenchManyTopLevelBoxes("2-minute movie with its header at the end", atTheEnd, memory, rounds)
                   ? 0
                   : 1;

    const QString twoHours = folder.filePath("two-hours.mov");
    out << "Making a 2-hour H.264 movie..." << Qt::endl;
    if (!RunFfmpeg({"-f", "lavfi", "-i", "color=size=32x32:rate=25", "-f", "lavfi", "-i", "anullsrc=r=48000:cl=mono",
                    "-t", "7200", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-b:a", "8k", "-f", "mov",
                    twoHours})
        || !BenchOnDiskAndInMemory("2-hour H.264 movie", twoHours, memory, rounds))
        return 1;
    if (onlyTwoHours)
        return 0;
    if (!BenchAlternatives("2-hour H.264 movie", twoHours, runs))
        return 1;
    if (!BenchManyTracks(folder, twoHours, rounds))
        return 1;
    QFile::remove(twoHours);

    if (!RunFfmpeg(twoMinutes + QStringList{atTheEnd})
        || !BenchOnDiskAndInMemory("2-minute movie with its header at the end", atTheEnd, memory, rounds)
        || !BenchManyTopLevelBoxes("2-minute movie with its header at the end", atTheEnd, memory, rounds)
        || !BenchTenStamps("2-minute movie with its header at the end", atTheEnd))
        return 1;
    if (!RunFfmpeg(twoMinutes + QStringList{"-moov_size", "40000", padded})
        || !BenchOnDiskAndInMemory("2-minute movie with room after its header", padded, memory, rounds)
        || !BenchTenStamps("2-minute movie with room after its header", padded))
        return 1;

    const QString gib = folder.filePath("one-gib.mov");
    out << "Making a 1 GiB movie of raw video..." << Qt::endl;
    if (!MakeMovie(gib, 1024) || !BenchAgainstFloor("1 GiB raw movie on the disk", gib, rounds, QStringLiteral("x1.3, time passed"))
        || !BenchAlternatives("1 GiB raw movie", gib, 3))
        return 1;
    return 0;
}

// The preview well's copy of a dropped movie against the physical floor:
// reading the file's bytes, writing them and flushing them. For each size of
// generated movie it prints the time of the drop's header read, the medians
// of the copy (a plain movie is copied byte for byte, a fragmented one
// rewrapped without decoding) and of the floor, their ratio, and the longest
// the event loop went without a turn while the copy ran beside it.
//
// Usage: tambrelix-bench-preview-copy [SIZE_MIB...]   (default: 100 1024)
// The movies are made in a temporary folder beside the working directory.

#include "bench/BenchMovies.h"
#include "platform/movie/Movie.h"
#include "presets/PreviewCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <unistd.h>

namespace {

QTextStream out(stdout);

// A plain movie of that size, and the same fragmented.
bool MakeMovies(const QString &plain, const QString &fragmented, int mebibytes)
{
    return MakeMovie(plain, mebibytes)
           && RunFfmpeg({"-i", plain, "-c", "copy", "-movflags", "frag_keyframe+empty_moov", "-f", "mov", fragmented});
}

// The floor: every byte read and written once, then flushed to the disk.
double PlainCopySeconds(const QString &from, const QString &to)
{
    QElapsedTimer timer;
    timer.start();
    QFile source(from);
    QFile copy(to);
    if (!source.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    QByteArray buffer;
    while (!(buffer = source.read(4 << 20)).isEmpty()) {
        if (copy.write(buffer) != buffer.size())
            return -1;
    }
    if (!copy.flush() || ::fsync(copy.handle()) != 0)
        return -1;
    return timer.nsecsElapsed() / 1e9;
}

double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct WellCopy
{
    double seconds = -1;
    double longestStall = 0; // seconds between two turns of the event loop
};

// The well's copy as the window runs it: on its own thread, while a 10 ms
// timer stands for the window's events.
WellCopy CopyBesideTheLoop(const QString &from, const QString &to)
{
    QFile::remove(to);
    PreviewCopy copy;
    QEventLoop loop;
    WellCopy result;
    bool copied = false;
    QObject::connect(&copy, &PreviewCopy::Finished, &loop, [&](bool ok, const QString &error) {
        copied = ok;
        if (!ok)
            QTextStream(stderr) << error << Qt::endl;
        loop.quit();
    });
    QElapsedTimer sinceTurn;
    QTimer turns;
    turns.setInterval(10);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        result.longestStall = std::max(result.longestStall, sinceTurn.nsecsElapsed() / 1e9);
        sinceTurn.restart();
    });
    QElapsedTimer timer;
    timer.start();
    sinceTurn.start();
    turns.start();
    copy.Start(from, to);
    loop.exec();
    if (copied)
        result.seconds = timer.nsecsElapsed() / 1e9;
    return result;
}

bool Bench(const QDir &dir, int mebibytes)
{
    out << "Generating a " << mebibytes << " MiB movie..." << Qt::endl;
    const QString plain = dir.filePath("plain.mov");
    const QString fragmented = dir.filePath("fragmented.mov");
    if (!MakeMovies(plain, fragmented, mebibytes))
        return false;

    QElapsedTimer timer;
    timer.start();
    Movie movie;
    if (!movie.Open(plain))
        return false;
    const double headerRead = timer.nsecsElapsed() / 1e9;

    const QString target = dir.filePath("Preview.mov");
    out << QStringLiteral("%1 MiB movie: the drop reads its picture size (%2 x %3) in %4 s")
               .arg(mebibytes)
               .arg(movie.PictureSize().width())
               .arg(movie.PictureSize().height())
               .arg(headerRead, 0, 'f', 4)
        << Qt::endl;
    // Three rounds, the two copies taking turns, so that both meet the same
    // disk; medians are printed.
    for (const QString &source : {plain, fragmented}) {
        QList<double> floors, wells, stalls;
        for (int round = 0; round < 3; ++round) {
            const double floor = PlainCopySeconds(source, dir.filePath("floor.mov"));
            QFile::remove(dir.filePath("floor.mov"));
            const WellCopy well = CopyBesideTheLoop(source, target);
            if (floor < 0 || well.seconds < 0)
                return false;
            floors << floor;
            wells << well.seconds;
            stalls << well.longestStall;
        }
        out << QStringLiteral("  %1 well copy %2 s   read, write and flush %3 s   x%4 time   longest stall %5 ms")
                   .arg(source == plain ? "plain     " : "fragmented")
                   .arg(Median(wells), 8, 'f', 3)
                   .arg(Median(floors), 8, 'f', 3)
                   .arg(Median(wells) / Median(floors), 5, 'f', 2)
                   .arg(Median(stalls) * 1000, 6, 'f', 1)
            << Qt::endl;
    }
    for (const QString &file : {plain, fragmented, target, dir.filePath("floor.mov")})
        QFile::remove(file);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    for (const QString &argument : app.arguments().mid(1))
        sizes.append(argument.toInt());
    if (sizes.isEmpty())
        sizes = {100, 1024};
    QTemporaryDir dir(QDir::current().filePath("preview-bench-XXXXXX"));
    if (!dir.isValid())
        return 1;
    for (int mebibytes : sizes) {
        if (mebibytes <= 0 || !Bench(QDir(dir.path()), mebibytes))
            return 1;
    }
    return 0;
}

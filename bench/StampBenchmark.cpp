// Stamping a movie in place against the plain alternatives: copying the
// file, and an FFmpeg remux that adds a subtitle track. For each size of
// generated movie it prints the time and the bytes written by each, and
// their ratios. Stamping must cost about the header plus the text.
//
// Usage: tambrelix-bench-stamp [SIZE_MIB...]   (default: 100 1024)
// The movies are made in a temporary folder beside the working directory.

#include "bench/BenchMovies.h"
#include "platform/movie/EditableMovie.h"
#include "platform/movie/FileMovieSource.h"
#include "platform/movie/MovieReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <unistd.h>

namespace {

QTextStream out(stdout);

bool CopyWithSync(const QString &from, const QString &to)
{
    QFile::remove(to);
    if (!QFile::copy(from, to))
        return false;
    QFile copy(to);
    return copy.open(QIODevice::ReadWrite) && ::fsync(copy.handle()) == 0;
}

struct Measure
{
    double seconds = 0;
    qint64 bytes = 0;
};

QString Row(const QString &name, const Measure &measure, const Measure &stamp)
{
    return QStringLiteral("  %1 %2 s %3 bytes   x%4 time   x%5 bytes")
        .arg(name, -22)
        .arg(measure.seconds, 9, 'f', 4)
        .arg(measure.bytes, 12)
        .arg(measure.seconds / stamp.seconds, 9, 'f', 1)
        .arg(double(measure.bytes) / double(stamp.bytes), 10, 'f', 1);
}

bool Bench(const QDir &dir, int mebibytes)
{
    const QString movie = dir.filePath(QStringLiteral("movie-%1.mov").arg(mebibytes));
    out << "Generating a " << mebibytes << " MiB movie..." << Qt::endl;
    if (!MakeMovie(movie, mebibytes))
        return false;
    const qint64 size = QFileInfo(movie).size();

    // Reading the track list reads the header only.
    FileMovieSource source(movie);
    const MovieDocument document = ReadMovieDocument(source);
    const qint64 headerBytes = qint64(source.BytesRead());

    // Copying the file (flushed to disk, as the stamp is).
    const QString copied = dir.filePath("copy.mov");
    QElapsedTimer timer;
    timer.start();
    if (!CopyWithSync(movie, copied))
        return false;
    const Measure copy{timer.nsecsElapsed() / 1e9, size};

    // Stamping the copy in place.
    timer.restart();
    EditableMovie editable;
    if (!editable.Open(copied) || !editable.AddTextTrack("Benchmark stamp", DefaultTextTrackProperties(editable.PictureSize()))
        || !editable.Save()) {
        QTextStream(stderr) << editable.ErrorString() << Qt::endl;
        return false;
    }
    // Bytes appended plus the four that retire the old header.
    const Measure stamp{timer.nsecsElapsed() / 1e9, QFileInfo(copied).size() - size + 4};

    // FFmpeg adding a subtitle track by remuxing.
    const QString subtitles = dir.filePath("stamp.srt");
    QFile srt(subtitles);
    srt.open(QIODevice::WriteOnly);
    srt.write(QStringLiteral("1\n00:00:00,000 --> 00:%1:%2,000\nBenchmark stamp\n")
                  .arg(MovieSeconds(mebibytes) / 60, 2, 10, QChar('0'))
                  .arg(MovieSeconds(mebibytes) % 60, 2, 10, QChar('0'))
                  .toUtf8());
    srt.close();
    const QString remuxed = dir.filePath("remux.mov");
    timer.restart();
    if (!RunFfmpeg({"-i", movie, "-i", subtitles, "-map", "0", "-map", "1", "-c", "copy", "-c:s", "mov_text", remuxed}))
        return false;
    const Measure remux{timer.nsecsElapsed() / 1e9, QFileInfo(remuxed).size()};

    out << QStringLiteral("%1 MiB movie (%2 bytes), header read to list %3 tracks: %4 bytes (1/%5 of the file)")
               .arg(mebibytes)
               .arg(size)
               .arg(document.Tracks().size())
               .arg(headerBytes)
               .arg(size / std::max<qint64>(headerBytes, 1))
        << Qt::endl;
    out << Row("stamp in place", stamp, stamp) << Qt::endl;
    out << Row("copy the file", copy, stamp) << Qt::endl;
    out << Row("ffmpeg -c copy + text", remux, stamp) << Qt::endl;
    for (const QString &file : {movie, copied, remuxed, subtitles})
        QFile::remove(file);
    return true;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QList<int> sizes;
    for (const QString &argument : application.arguments().mid(1))
        sizes << argument.toInt();
    if (sizes.isEmpty())
        sizes = {100, 1024};
    QTemporaryDir dir(QDir::current().filePath("tambrelix-bench-XXXXXX"));
    if (!dir.isValid())
        return 1;
    for (int mebibytes : sizes)
        if (mebibytes <= 0 || !Bench(QDir(dir.path()), mebibytes))
            return 1;
    return 0;
}

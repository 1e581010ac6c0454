/*
 * Measures how much the batch list's save raises peak memory over many long movies, to show
 * whether that peak grows with the batch's size. A two-hour movie with a large header is made once
 * with ffmpeg. For each batch size, fresh copies of it are dropped on the list, every row is
 * checked and the save button is clicked. The resident size is read before the run, the peak is
 * reset just before the click and read right after it, and the difference between the two batches'
 * peaks is printed last.
 */
#include "bench/batch/BatchMemory.h"

#include "batch/BatchList.h"
#include "bench/BenchMovies.h"
#include "mainwindow/Window1.h"
#include "platform/movie/EditableMovie.h"
#include "platform/movie/FileMovieSource.h"
#include "platform/movie/FourCC.h"
#include "platform/movie/TopLevelLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

#include <vector>

namespace {

// The movie's length; the loop count (120), the cut (7200 s) and the duration check all come from
// it.
constexpr double kHours = 2;
// The last line subtracts the first entry's peak from the second's, so the order matters.
const int kBatches[] = {10, 100};

// A field of /proc/self/status in MiB ("VmRSS", "VmHWM").
double StatusMebibytes(const char *field)
{
    // A line such as VmRSS:   20480 kB is read after its colon, trimmed and split at spaces, and
    // its first token, 20480 / 1024, gives 20 MiB. Returns 0 when the file cannot be opened or
    // lacks the field.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(QByteArray(field) + ':'))
            return line.mid(int(qstrlen(field)) + 1).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// From here on, the peak resident size is counted afresh.
void ResetPeak()
{
    // Writing 5 resets the kernel's peak resident size to the current one. If the file cannot be
    // opened, VmHWM remains the peak since the process started.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// A two-hour movie with a header as large as a real one's: 25 pictures and
// 47 sound frames a second, each with its own table entries, made by copying
// a one-minute clip's packets over and over. Its media are small, so that a
// hundred copies fit on the disk.
bool MakeLongMovie(const QString &path)
{
    // The clip is 60 s of 32x32 grey at 25 fps with silent mono AAC. -stream_loop 120 plays it 121
    // times (7260 s), and -t cuts the copy at 7200 s. The second command runs only if the first
    // succeeds.
    const QString clip = QFileInfo(path).dir().filePath("minute.mov");
    return RunFfmpeg({"-f", "lavfi", "-i", "color=c=gray:size=32x32:rate=25:duration=60", "-f", "lavfi", "-i",
                      "anullsrc=sample_rate=48000:channel_layout=mono", "-t", "60", "-c:v", "libx264", "-preset",
                      "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "8k", clip})
        && RunFfmpeg({"-stream_loop", QString::number(int(kHours * 60)), "-i", clip, "-c", "copy", "-t",
                      QString::number(int(kHours * 3600)), path});
}

} // namespace

bool PrintBatchMemory(Window1 &window, const QString &folder, QTextStream &out)
{
    const QString movies = QDir(folder).filePath("long");
    QDir().mkpath(movies);
    const QString original = QDir(movies).filePath("original.mov");
    out << "Making a two-hour movie..." << Qt::endl;
    if (!MakeLongMovie(original))
        return false;
    EditableMovie probe;
    // Allows for a made file up to one second short of two hours.
    if (!probe.Open(original) || probe.Duration() < kHours * 3600 - 1)
        return false;
    FileMovieSource source(original);
    const TopLevelBox *moov = ScanTopLevel(source).First(FourCC("moov"));
    if (!moov)
        return false;
    // The moov size in bytes, shown in MiB: 3145728 bytes prints 3.0.
    out << QStringLiteral("Its header: %1 MiB, for %2 s of movie").arg(moov->size / 1048576.0, 0, 'f', 1).arg(probe.Duration(), 0, 'f', 0)
        << Qt::endl;

    auto &list = *window.ListboxB1;
    auto &lister = *window.findChild<BatchList *>(QStringLiteral("BatchList"));
    std::vector<double> peaks;
    for (int count : kBatches) {
        // Fresh copies every time: a stamp makes each file's header larger.
        QStringList paths;
        for (int index = 0; index < count; ++index) {
            // Names run from long000.mov to long099.mov. Any old copy is removed first, since
            // QFile::copy does not overwrite an existing file.
            const QString copy = QDir(movies).filePath(QStringLiteral("long%1.mov").arg(index, 3, 10, QChar('0')));
            QFile::remove(copy);
            if (!QFile::copy(original, copy))
                return false;
            paths.append(copy);
        }
        list.clear();
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls.append(QUrl::fromLocalFile(path));
        QMimeData drag;
        drag.setUrls(urls);
        // The drop goes straight to the list's drop handler, and the loop turns until listing
        // ends.
        lister.ListboxB1_DropObject(DraggedItems::Of(&drag));
        while (lister.Listing())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (list.topLevelItemCount() != count)
            return false;
        for (int row = 0; row < count; ++row)
            list.topLevelItem(row)->setCheckState(BatchColumn::Path, Qt::Checked);

        // RSS is taken before the peak is reset, so VmHWM read after click() returns covers the
        // save and nothing before it.
        const double before = StatusMebibytes("VmRSS");
        ResetPeak();
        window.SaveBevelB1->setEnabled(true);
        window.SaveBevelB1->click();
        const double peak = StatusMebibytes("VmHWM");
        EditableMovie stamped;
        // An unstamped last movie is reported but does not fail the run.
        if (!stamped.Open(paths.last()) || stamped.TrackCount() != probe.TrackCount() + 1)
            out << "  the last movie was not stamped" << Qt::endl;
        out << QStringLiteral("Batch of %1 two-hour movies: peak resident size %2 MiB (%3 MiB before the run; "
                              "floor: that and one movie's header)")
                   .arg(count, 3)
                   .arg(peak, 7, 'f', 1)
                   .arg(before, 7, 'f', 1)
            << Qt::endl;
        peaks.push_back(peak);
        for (const QString &path : paths)
            QFile::remove(path);
        list.clear();
    }
    // With peaks of 150.0 and 153.0 MiB this prints 3.0.
    out << QStringLiteral("Peak for %1 movies less peak for %2: %3 MiB (goal: a few MiB at most)")
               .arg(kBatches[1])
               .arg(kBatches[0])
               .arg(peaks[1] - peaks[0], 0, 'f', 1)
        << Qt::endl;
    return true;
}

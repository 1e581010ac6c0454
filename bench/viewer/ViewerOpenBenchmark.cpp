// How long opening a movie window takes to show its first picture (the
// viewer's part of a preview's Set: open the movie, add the text track,
// decode, draw), beside decoding that picture alone. Prints the median of
// several runs for each and their ratio.
//
// Usage: tambrelix-bench-viewer [MOVIE]   (default: a generated 1280 x 720
// H.264 movie of 60 seconds)

#include "platform/movie/PictureDecoder.h"
#include "platform/viewer/MovieView.h"
#include "platform/viewer/MovieWindow.h"
#include "platform/viewer/Viewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr int kRuns = 15;

bool MakeMovie(const QString &path)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                            "testsrc=size=1280x720:rate=25:duration=60", "-c:v", "libx264", "-preset", "ultrafast",
                            "-pix_fmt", "yuv420p", path});
    ffmpeg.waitForFinished(-1);
    return ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

double MedianMilliseconds(const std::function<void()> &work)
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTextStream out(stdout);

    QTemporaryDir dir(QDir::currentPath() + "/bench-viewer-XXXXXX");
    QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath("movie.mov");
    if (argc <= 1 && !MakeMovie(path)) {
        QTextStream(stderr) << "ffmpeg could not make the test movie\n";
        return 1;
    }

    const double decode = MedianMilliseconds([&] { DecodePicture(path, 0, nullptr); });
    Viewer viewer;
    const double window = MedianMilliseconds([&] {
        viewer.OpenWithText(path, "Tambrelix");
        if (!viewer.FrontWindow() || viewer.FrontWindow()->findChild<MovieView *>()->Image().isNull())
            qFatal("the window shows no picture");
        QApplication::processEvents();
        viewer.CloseAll();
        QApplication::processEvents();
    });

    out << "movie: " << path << "\n";
    out << "decoding the first picture alone:        " << QString::number(decode, 'f', 2) << " ms\n";
    out << "opening a window showing that picture:   " << QString::number(window, 'f', 2) << " ms\n";
    out << "ratio window / decode:                   " << QString::number(window / decode, 'f', 2) << "\n";
    return 0;
}

// How long opening a movie window takes to show its first picture (the
// viewer's part of a preview's Set: open the movie, add the text track,
// decode, draw), beside decoding that picture alone; and what one playback
// step of a window costs (decode on, compose, paint) beside decoding on by the
// same time alone, and beside decoding that picture anew from its keyframe.
// Prints the median of several runs for each and their ratios.
//
// Usage: tambrelix-bench-viewer [MOVIE]   (default: a generated 1280 x 720
// H.264 movie of 60 seconds)

#include "platform/render/PictureDecoder.h"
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

    // Playback from the middle of a group of pictures, where decoding anew
    // starts at the keyframe before it.
    constexpr double kStart = 5.0;
    constexpr double kStep = 0.1; // the window's playback pace
    double time = kStart;
    PictureDecoder decoder(path);
    decoder.Picture(time, nullptr);
    const double decodeOn = MedianMilliseconds([&] { decoder.Picture(time += kStep, nullptr); });
    time = kStart;
    const double decodeAnew = MedianMilliseconds([&] { DecodePicture(path, time += kStep, nullptr); });
    EditableMovie movie;
    if (!movie.Open(path))
        qFatal("the movie does not open");
    MovieWindow player(std::move(movie));
    player.show();
    player.ShowTime(kStart);
    const double step = MedianMilliseconds([&] {
        player.ShowTime(player.Position() + kStep);
        QApplication::processEvents();
    });

    out << "movie: " << path << "\n";
    out << "decoding the first picture alone:        " << QString::number(decode, 'f', 2) << " ms\n";
    out << "opening a window showing that picture:   " << QString::number(window, 'f', 2) << " ms\n";
    out << "ratio window / decode:                   " << QString::number(window / decode, 'f', 2) << "\n";
    out << "decoding on by one step (0.1 s) alone:   " << QString::number(decodeOn, 'f', 2) << " ms\n";
    out << "one playback step of a window:           " << QString::number(step, 'f', 2) << " ms\n";
    out << "ratio step / decoding on:                " << QString::number(step / decodeOn, 'f', 2) << "\n";
    out << "decoding that picture anew (keyframe):   " << QString::number(decodeAnew, 'f', 2) << " ms\n";
    out << "ratio step / decoding anew:              " << QString::number(step / decodeAnew, 'f', 2) << "\n";
    return 0;
}

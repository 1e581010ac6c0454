// What exporting a movie with a watermark drawn in costs: our export of a
// 1080p H.264 movie with a text track to MPEG-4 (H.264, AAC), beside the
// ffmpeg command line doing the same transcode with the same encoder
// settings and a drawbox/drawtext filter for the watermark, and beside the
// command line's plain transcode without any drawing (the floor: what the
// decoder and encoders cost alone). Each runs as a process of its own, in
// turn, several times; prints the medians, their ratios and each one's peak
// memory, for the movie and for one three times shorter, so that memory that
// grew with the length would show.
//
// Usage: tambrelix-bench-export [RUNS]   (default 3)

#include "bench/BenchMovies.h"
#include "platform/export/MovieExporter.h"
#include "platform/movie/EditableMovie.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// The encoder settings both sides use.
constexpr int kQuality = 23;
const QStringList kEncoder = {"-c:v", "libx264", "-preset", "fast", "-crf", "23", "-pix_fmt", "yuv420p",
                              "-c:a", "aac", "-b:a", "192k"};
// The watermark: white text on a blue box at the bottom of the picture.
constexpr int kBoxTop = 960;
constexpr int kBoxHeight = 120;
constexpr int kTextSize = 48;
const QString kText = QStringLiteral("Tambrelix watermark");

QTextStream out(stdout);

struct Run
{
    double seconds = 0;
    qint64 peakKilobytes = 0;
    bool ok = false;
};

Run RunProcess(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    process.waitForFinished(-1);
    Run run;
    run.seconds = clock.nsecsElapsed() / 1e9;
    run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    const QString output = QString::fromLocal8Bit(process.readAll());
    const QRegularExpressionMatch peak = QRegularExpression("maxrss=(\\d+)kB").match(output);
    if (peak.hasMatch())
        run.peakKilobytes = peak.captured(1).toLongLong();
    if (!run.ok)
        out << program << " failed: " << output.right(500) << Qt::endl;
    return run;
}

// The 1080p H.264 movie with sound that both sides transcode.
bool MakeSourceMovie(const QString &path, int seconds)
{
    return RunFfmpeg({"-f", "lavfi", "-i",
                      QStringLiteral("testsrc2=size=%1x%2:rate=25:duration=%3").arg(kWidth).arg(kHeight).arg(seconds),
                      "-f", "lavfi", "-i", QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(seconds),
                      "-ac", "2", "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-c:a", "aac",
                      "-b:a", "192k", path});
}

bool AddWatermark(const QString &path)
{
    EditableMovie movie;
    if (!movie.Open(path))
        return false;
    TextTrackProperties track = DefaultTextTrackProperties(QSize(kWidth, kHeight));
    track.fontName = QStringLiteral("DejaVu Sans");
    track.textSize = kTextSize;
    track.height = kBoxHeight;
    track.matrix = TrackMatrix::Translation(0, kBoxTop);
    track.background = {0, 0, 65535};
    track.graphicsMode = GraphicsMode::SrcCopy;
    return movie.AddTextTrack(kText, track) && movie.Save();
}

QString DrawingFilter()
{
    return QStringLiteral("drawbox=x=0:y=%1:w=%2:h=%3:color=blue:t=fill,"
                          "drawtext=fontfile=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf:text='%4':"
                          "x=0:y=%1:fontsize=%5:fontcolor=white")
        .arg(kBoxTop)
        .arg(kWidth)
        .arg(kBoxHeight)
        .arg(kText)
        .arg(kTextSize);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Compare(const QString &program, const QString &plain, const QString &stamped, const QString &folder,
             const QString &label, int runs)
{
    const QString target = folder + "/out.mp4";
    const QStringList common = {"-nostdin", "-hide_banner", "-nostats", "-benchmark", "-y"};
    std::vector<double> ours, drawing, floor;
    qint64 oursPeak = 0, drawingPeak = 0;
    for (int run = 0; run < runs; ++run) {
        const Run export_ = RunProcess(program, {"--export", stamped, target});
        const Run withFilter = RunProcess("ffmpeg", common + QStringList{"-i", plain, "-vf", DrawingFilter()} + kEncoder
                                                        + QStringList{target});
        const Run bare = RunProcess("ffmpeg", common + QStringList{"-i", plain} + kEncoder + QStringList{target});
        if (!export_.ok || !withFilter.ok || !bare.ok)
            return;
        ours.push_back(export_.seconds);
        drawing.push_back(withFilter.seconds);
        floor.push_back(bare.seconds);
        oursPeak = std::max(oursPeak, export_.peakKilobytes);
        drawingPeak = std::max(drawingPeak, withFilter.peakKilobytes);
    }
    const double oursMedian = Median(ours), drawingMedian = Median(drawing), floorMedian = Median(floor);
    out << label << Qt::endl;
    out << QStringLiteral("  our export                     %1 s   peak memory %2 MiB")
               .arg(oursMedian, 7, 'f', 2)
               .arg(oursPeak / 1024)
        << Qt::endl;
    out << QStringLiteral("  ffmpeg with drawbox+drawtext   %1 s   peak memory %2 MiB")
               .arg(drawingMedian, 7, 'f', 2)
               .arg(drawingPeak / 1024)
        << Qt::endl;
    out << QStringLiteral("  ffmpeg without drawing (floor) %1 s").arg(floorMedian, 7, 'f', 2) << Qt::endl;
    out << QStringLiteral("  ratio ours / ffmpeg drawing    %1 x (goal: at most 1.2)").arg(oursMedian / drawingMedian, 0, 'f', 3)
        << Qt::endl;
    out << QStringLiteral("  ratio ours / floor             %1 x").arg(oursMedian / floorMedian, 0, 'f', 3) << Qt::endl;
}

// The child process: one export, then its peak memory as ffmpeg prints it.
int ExportOnce(const QString &source, const QString &target)
{
    ExportControl control;
    const ExportResult result = ExportMovie(source, target, {ExportFormat::Mpeg4H264Aac, 0, kQuality, true}, control);
    if (result.outcome != ExportResult::Outcome::Exported) {
        std::fprintf(stderr, "%s\n", qPrintable(result.message));
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("bench: maxrss=%ldkB\n", usage.ru_maxrss);
    return 0;
}

}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() == 4 && arguments[1] == "--export")
        return ExportOnce(arguments[2], arguments[3]);

    const int runs = arguments.size() > 1 ? std::max(1, arguments[1].toInt()) : 3;
    QTemporaryDir folder;
    out << "Making the test movies..." << Qt::endl;
    for (const int seconds : {60, 20}) {
        const QString plain = folder.filePath(QStringLiteral("plain%1.mp4").arg(seconds));
        const QString stamped = folder.filePath(QStringLiteral("stamped%1.mp4").arg(seconds));
        if (!MakeSourceMovie(plain, seconds) || !QFile::copy(plain, stamped) || !AddWatermark(stamped)) {
            out << "The test movie cannot be made." << Qt::endl;
            return 1;
        }
        Compare(arguments[0], plain, stamped, folder.path(),
                QStringLiteral("%1 x %2 H.264, %3 s, to MPEG-4 H.264/AAC, median of %4:")
                    .arg(kWidth)
                    .arg(kHeight)
                    .arg(seconds)
                    .arg(runs),
                runs);
    }
    return 0;
}

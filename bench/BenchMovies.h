#pragma once

// What the benchmarks share: running ffmpeg, and making raw movies of a
// given size at the disk's speed.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cmath>

// Runs ffmpeg quietly, overwriting; its errors go to stderr.
inline bool RunFfmpeg(const QStringList &arguments)
{
    QProcess process;
    process.start("ffmpeg", QStringList{"-nostdin", "-v", "error", "-y"} + arguments);
    process.waitForFinished(-1);
    if (process.exitCode() != 0)
        QTextStream(stderr) << process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Raw 640 x 480 video: about 15 MiB a second.
inline int MovieSeconds(int mebibytes)
{
    const double bytesPerSecond = 640 * 480 * 2 * 25;
    return int(std::ceil(mebibytes * 1048576.0 / bytesPerSecond));
}

// A QuickTime movie of raw video of about that many MiB.
inline bool MakeMovie(const QString &path, int mebibytes)
{
    const int seconds = MovieSeconds(mebibytes);
    return RunFfmpeg({"-f", "lavfi", "-i", QStringLiteral("testsrc=size=640x480:rate=25:duration=%1").arg(seconds),
                      "-c:v", "rawvideo", "-pix_fmt", "uyvy422", "-f", "mov", path});
}

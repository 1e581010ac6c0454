#pragma once

#include <QProcess>
#include <QStringList>
#include <QTextStream>

// Runs ffmpeg quietly, overwriting its output; what it says on failure goes
// to standard error.
inline bool RunFfmpeg(const QStringList &arguments)
{
    QProcess process;
    process.start("ffmpeg", QStringList{"-nostdin", "-v", "error", "-y"} + arguments);
    process.waitForFinished(-1);
    if (process.exitCode() != 0)
        QTextStream(stderr) << process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

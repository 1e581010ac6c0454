/*
 * Copies fixture movies into a temporary folder, reads and writes whole files, and runs ffmpeg and
 * ffprobe to check what the engine writes. Every outside reader goes through Run, which sets the C
 * locale, waits with no time limit and hands back the exit code with standard output and error as
 * UTF-8. The stream functions then pick their answer out of that output. A missing fixture or a
 * failed write stops the whole run with qFatal.
 */
#include "MovieFixtures.h"

#include <QFile>
#include <QProcess>

namespace MovieFixtures {

QString Copy(const QTemporaryDir &dir, const QString &name)
{
    return CopyFrom(QStringLiteral(MOVIE_FIXTURES), dir, name);
}

QString CopyFrom(const QString &folder, const QTemporaryDir &dir, const QString &name)
{
    const QString target = dir.filePath(name);
    // QFile::copy fails when the target already exists, so an earlier copy is removed first.
    QFile::remove(target);
    if (!QFile::copy(folder + "/" + name, target))
        qFatal("fixture %s is missing", qPrintable(name));
    // Owner read and write are set so that the engine can save into the copy, whatever the
    // fixture's own permissions are.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, not an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

ToolRun Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", "C");
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(-1);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QString StreamMd5(const QString &path, int index)
{
    return Run("ffmpeg", {"-nostdin", "-v", "error", "-i", path, "-map", QStringLiteral("0:%1").arg(index), "-c",
                          "copy", "-f", "md5", "-"})
        .out.trimmed();
}

QStringList StreamMd5s(const QString &path)
{
    // One "index,kind,MD5=..." line per stream.
    QStringList md5s;
    const QString out = Run("ffmpeg", {"-nostdin", "-v", "error", "-i", path, "-map", "0", "-c", "copy", "-f",
                                       "streamhash", "-hash", "md5", "-"})
                            .out;
    for (const QString &line : out.split('\n', Qt::SkipEmptyParts))
        md5s << line.section(',', 2);
    return md5s;
}

QString DecodedText(const QString &path, int stream)
{
    return Run("ffmpeg", {"-nostdin", "-v", "error", "-i", path, "-map", QStringLiteral("0:%1").arg(stream), "-f",
                          "srt", "-"})
        .out;
}

QString StreamFields(const QString &path, int stream, const QString &entries)
{
    return Run("ffprobe", {"-v", "error", "-select_streams", QString::number(stream), "-show_entries",
                           "stream=" + entries, "-of", "csv=p=0", path})
        .out.trimmed();
}

int StreamCount(const QString &path)
{
    return StreamCount(path, QString());
}

int StreamCount(const QString &path, const QString &kind)
{
    QStringList arguments{"-v", "error"};
    // An empty kind selects streams of every kind.
    if (!kind.isEmpty())
        arguments += {"-select_streams", kind};
    arguments += {"-show_entries", "stream=index", "-of", "csv=p=0", path};
    // With csv=p=0, ffprobe prints one index per line, so the count of non-empty lines is the
    // count of streams.
    return int(Run("ffprobe", arguments).out.split('\n', Qt::SkipEmptyParts).size());
}

QString ReadWarnings(const QString &path)
{
    const ToolRun run = Run("ffmpeg", {"-nostdin", "-v", "warning", "-i", path, "-map", "0", "-c", "copy", "-f", "null", "-"});
    // A nonzero exit code is added to the text, so a test that expects no warnings also fails when
    // ffmpeg fails.
    return run.err.trimmed() + (run.exitCode == 0 ? "" : " (exit code " + QString::number(run.exitCode) + ")");
}

}

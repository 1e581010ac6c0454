#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The small movies made by make_fixtures.sh, and the outside readers that
// check what the engine writes.
namespace MovieFixtures {

// A fresh copy of the fixture `name` inside `dir`.
QString Copy(const QTemporaryDir &dir, const QString &name);
// The same from another folder of test movies.
QString CopyFrom(const QString &folder, const QTemporaryDir &dir, const QString &name);
QByteArray ReadAll(const QString &path);
void WriteAll(const QString &path, const QByteArray &bytes);

struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};
// Runs an outside reader in the C locale: its options and its words are
// the same whatever language the user reads.
ToolRun Run(const QString &program, const QStringList &arguments);

// The MD5 of stream `index`'s packets, copied out unchanged.
QString StreamMd5(const QString &path, int index);
// The MD5 of each stream's packets, copied out unchanged, in one read of
// the file: as many entries as ffmpeg finds streams.
QStringList StreamMd5s(const QString &path);
// The text of a subtitle stream as ffmpeg decodes it.
QString DecodedText(const QString &path, int stream);
// What ffprobe reads of one stream: the given entries ("codec_type,codec_tag_string"),
// comma-separated in ffprobe's own order ("subtitle,tx3g").
QString StreamFields(const QString &path, int stream, const QString &entries);
// How many streams ffprobe finds in the file.
int StreamCount(const QString &path);
// How many streams of one kind ("v", "a", "s" as ffprobe selects them) it finds.
int StreamCount(const QString &path, const QString &kind);
// What ffmpeg says while reading every packet, at warning level.
QString ReadWarnings(const QString &path);

}

#include "MovieFixtures.h"

#include "platform/movie/Box.h"
#include "platform/movie/EditableMovie.h"
#include "platform/movie/FourCC.h"
#include "platform/movie/HeaderBoxes.h"
#include "platform/movie/MovieReader.h"
#include "platform/movie/SaveAppends.h"
#include "platform/movie/TopLevelLayout.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QtEndian>

using namespace MovieFixtures;

namespace {

// The MD5 of every stream's packets, in stream order.
QStringList PacketDigests(const QString &path, int streams)
{
    QStringList digests;
    for (int stream = 0; stream < streams; ++stream)
        digests << StreamMd5(path, stream);
    return digests;
}

// Every packet of the first `streams` streams as FFmpeg reads it, one line
// each: stream, times, size, place in the file and MD5.
QStringList Packets(const QString &path, int streams)
{
    const ToolRun probe = Run("ffprobe", {"-v", "error", "-show_entries",
                                          "packet=stream_index,pts,dts,duration,size,pos,flags,data_hash",
                                          "-show_data_hash", "MD5", "-of", "csv=p=0", path});
    QStringList packets;
    for (const QString &line : probe.out.split('\n', Qt::SkipEmptyParts))
        if (line.section(',', 0, 0).toInt() < streams)
            packets << line;
    return packets;
}

bool Stamp(EditableMovie &movie, const QString &path, const QString &text)
{
    return movie.Open(path) && movie.AddTextTrack(text, DefaultTextTrackProperties(movie.PictureSize()))
        && movie.Save();
}

// A sound description's fields after its 16-byte entry header, in version
// 0, 1 (a sample a packet) or 2 (with the flags of linear PCM), at 8 kHz.
Bytes SoundDescriptionFields(int version, uint32_t channels, uint32_t bits, int16_t compression, uint32_t lpcmFlags,
                             uint32_t frameBytes)
{
    Bytes fields;
    ByteWriter writer(fields);
    writer.U16(uint16_t(version));
    writer.Zeros(6); // revision, vendor
    writer.U16(version == 2 ? 3 : uint16_t(channels));
    writer.U16(version == 2 ? 16 : uint16_t(bits));
    writer.S16(compression);
    writer.U16(0);
    writer.U32(8000u << 16);
    if (version == 1) {
        for (const uint32_t value : {1u, frameBytes / channels, frameBytes, frameBytes / channels})
            writer.U32(value);
    } else if (version == 2) {
        writer.U32(72);
        writer.U64(0x40bf400000000000); // 8000.0
        for (const uint32_t value : {channels, 0x7f000000u, bits, lpcmFlags, frameBytes, 1u})
            writer.U32(value);
    }
    return fields;
}

// The movie of the seed "pcm-in-a-wave-format-cut-short.bin" made anew: a
// header first, then one sound track of 1,400 samples in two chunks of 800
// and 600, laid out the old way (1 in the size table for every sample, and
// every sample one unit long), under the sound description `fields` of
// `format`, `frameBytes` a sample, and the media handler `handler`. The
// last `missing` samples are cut off the end of the file and its media box.
QByteArray OldStyleSoundMovie(uint32_t format, const Bytes &fields, uint32_t frameBytes, uint32_t handler, int missing)
{
    const QByteArray seed = ReadAll(QStringLiteral(FUZZ_SEEDS "/pcm-in-a-wave-format-cut-short.bin"));
    SpanMovieSource source(std::span(reinterpret_cast<const uint8_t *>(seed.constData()), size_t(seed.size())));
    Box moov = ReadMovieDocument(source).Moov();
    const QByteArray ftyp = seed.left(qFromBigEndian<quint32>(seed.constData()));
    Box &mdia = *moov.Find({FourCC("trak"), FourCC("mdia")});
    *mdia.Child(FourCC("hdlr")) = NewHandler(FourCC("mhlr"), handler, "");
    Box &stbl = *mdia.Find({FourCC("minf"), FourCC("stbl")});
    Bytes stsd;
    ByteWriter writer(stsd);
    for (const uint32_t value : {0u, 1u, uint32_t(16 + fields.size()), format, 0u, 1u})
        writer.U32(value);
    writer.Append(fields);
    *stbl.Child(FourCC("stsd")) = Box::Leaf(FourCC("stsd"), stsd);
    const uint64_t media = ftyp.size() + BoxSize(moov) + 8;
    *stbl.Child(FourCC("stco")) = NewChunkOffsets({media, media + 800 * frameBytes});

    Bytes file(ftyp.begin(), ftyp.end());
    AppendBox(file, moov);
    const uint32_t bytes = (1400 - missing) * frameBytes;
    ByteWriter(file).U32(8 + bytes);
    ByteWriter(file).U32(FourCC("mdat"));
    for (uint32_t at = 0; at < bytes; ++at)
        file.push_back(uint8_t(at * 7 % 251));
    return QByteArray(reinterpret_cast<const char *>(file.data()), qsizetype(file.size()));
}

// The bytes of packets as Packets() lists them, added up.
qint64 PacketBytes(const QStringList &packets)
{
    qint64 bytes = 0;
    for (const QString &packet : packets)
        bytes += packet.section(',', 4, 4).toLongLong();
    return bytes;
}

// The offset of the first top-level box of the type, or -1.
qint64 TopLevelOffset(const QByteArray &file, const char *type)
{
    for (qint64 offset = 0; offset + 8 <= file.size();) {
        const quint32 size = qFromBigEndian<quint32>(file.constData() + offset);
        if (file.mid(offset + 4, 4) == type)
            return offset;
        if (size < 8)
            return -1;
        offset += size;
    }
    return -1;
}

}

// Movies made by other tools, and left by other programs, that a save must
// handle without losing a byte of their media.
class TestUnusualMovies : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void trailingZeroBytesAreKeptOutOfTheWay_data()
    {
        QTest::addColumn<int>("zeros");
        QTest::newRow("4 bytes, cut") << 4;
        QTest::newRow("1000 bytes, made a 'free' box") << 1000;
    }

    void trailingZeroBytesAreKeptOutOfTheWay()
    {
        QFETCH(int, zeros);
        const QString path = Copy(dir, "h264_aac.mov");
        const QByteArray original = ReadAll(path);
        const QStringList packets = PacketDigests(path, 2);
        WriteAll(path, original + QByteArray(zeros, '\0'));

        EditableMovie movie;
        QVERIFY2(movie.Open(path), qPrintable(movie.ErrorString()));
        QCOMPARE(movie.TrackCount(), 2);
        QCOMPARE(movie.PictureSize(), QSize(64, 48));
        QVERIFY2(Stamp(movie, path, "stamp"), qPrintable(movie.ErrorString()));

        // The old header is retired; the zeros are cut, or walked past as a
        // 'free' box, before the new samples.
        QByteArray retired = original;
        retired.replace(TopLevelOffset(original, "moov") + 4, 4, "free");
        const QByteArray saved = ReadAll(path);
        QCOMPARE(saved.left(original.size()), retired);
        const qint64 kept = zeros >= 8 ? original.size() + zeros : original.size();
        if (zeros >= 8)
            QCOMPARE(saved.mid(original.size(), 8), QByteArray::fromHex("000003e8") + "free");
        QCOMPARE(saved.mid(kept + 4, 4), QByteArray("mdat"));
        QCOMPARE(PacketDigests(path, 2), packets);
        QVERIFY(DecodedText(path, 2).contains("stamp"));
        QCOMPARE(ReadWarnings(path), QString());
        QVERIFY2(Stamp(movie, path, "again"), qPrintable(movie.ErrorString()));
        QCOMPARE(StreamCount(path), 4);
    }

    // What a save of ours leaves when it is cut short, the beginning of
    // what it appends, is cut by the next save, and nothing else: another
    // program's bytes after the last box are kept (below).
    void aSaveCutShortIsCutOffByTheNext_data()
    {
        QTest::addColumn<QByteArray>("tail");
        const QByteArray header = ReadAll(QStringLiteral(MOVIE_FIXTURES "/h264_aac.mov")).right(1756);
        QVERIFY(header.mid(4, 4) == "moov");
        // What a stamp appends: its text samples, then its header.
        const QString path = Copy(dir, "h264_aac.mov");
        const qint64 size = QFileInfo(path).size();
        EditableMovie movie;
        QVERIFY(Stamp(movie, path, "stamp"));
        const QByteArray appended = ReadAll(path).mid(size);
        QVERIFY(appended.mid(4, 4) == "mdat");
        const qint64 samples = qFromBigEndian<quint32>(appended.constData());
        QTest::newRow("header") << header.left(1000);
        QTest::newRow("header cut in its type") << header.left(6);
        QTest::newRow("text samples") << appended.left(samples - 9);
        QTest::newRow("text samples and a header") << appended.left(samples + 500);
        // Blocks reach the disk whole: those that had not read as zeros from
        // a block boundary on, here inside the header, where a longer text
        // puts the boundary.
        const qint64 newHeader = appended.size() - samples;
        const qint64 block = qint64(kWriteBlock);
        qint64 boundary = (size / block + 1) * block;
        while (boundary - size < samples + newHeader / 2)
            boundary += block;
        const QString longer = Copy(dir, "h264_aac.mov");
        QVERIFY(Stamp(movie, longer, QString(boundary - size - samples - newHeader / 2, 'x') + "stamp"));
        const QByteArray written = ReadAll(longer).mid(size, boundary - size);
        QVERIFY(written.mid(qFromBigEndian<quint32>(written.constData()) + 4, 4) == "moov");
        QTest::newRow("a header whose last blocks had not reached the disk") << written + QByteArray(400, '\0');
    }

    void aSaveCutShortIsCutOffByTheNext()
    {
        QFETCH(QByteArray, tail);
        const QString path = Copy(dir, "h264_aac.mov");
        const QByteArray original = ReadAll(path);
        WriteAll(path, original + tail);

        EditableMovie movie;
        QVERIFY2(Stamp(movie, path, "stamp"), qPrintable(movie.ErrorString()));
        QByteArray retired = original;
        retired.replace(TopLevelOffset(original, "moov") + 4, 4, "free");
        const QByteArray saved = ReadAll(path);
        QCOMPARE(saved.left(original.size()), retired);
        QCOMPARE(saved.mid(original.size() + 4, 4), QByteArray("mdat"));
        QCOMPARE(StreamCount(path), 3);
        QCOMPARE(ReadWarnings(path), QString());
    }

    // Bytes after the last box that no save of ours leaves, as recorders
    // append trailers of their own, are kept byte for byte: a stamp that fits
    // into free space in front is saved, one that would have to write after
    // them is refused and changes nothing.
    void bytesOfAnotherProgramAfterTheLastBoxAreKept_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<bool>("fits");
        // 3 MB whose first bytes read as a box of another type cut short.
        const QByteArray trailer = QByteArray("device trailer ").repeated(200'000);
        const QByteArray binary(3'000'000, '\x01');
        // A media box larger than any save appends.
        const QByteArray large = QByteArray::fromHex("7fffffff") + "mdat" + QByteArray(100, 'x');
        // Boxes that begin as those a save appends to this movie: text
        // samples more than a save of its header writes, media that is no
        // text samples, a header that holds no boxes, free space.
        const QByteArray text = QByteArray::fromHex("00030000") + "mdat" + (QByteArray::fromHex("0005") + "hello").repeated(20'000);
        const QByteArray media = QByteArray::fromHex("00001000") + "mdat" + QByteArray(1000, '\xff');
        const QByteArray header = QByteArray::fromHex("00001000") + "moov" + QByteArray(1000, 'x');
        const QByteArray free = QByteArray::fromHex("00001000") + "free" + QByteArray(100, '\x07');
        // Zeros that begin at no block boundary are no blocks a save left unwritten.
        const QByteArray zeros = QByteArray::fromHex("000003e8") + "mdat" + QByteArray(500, '\0');
        // One whole text sample in a box that declares more than that sample
        // and the styling of a new track, the one sample a save of this movie
        // writes: 4 bytes more, and another program's 500 more.
        const QByteArray longer = QByteArray::fromHex("00000043") + "mdat" + QByteArray::fromHex("0005") + "hello";
        const QByteArray foreignText = ReadAll(QStringLiteral(FUZZ_SEEDS "/another-programs-text-box-after-the-last-box.bin")).right(84);
        QTest::newRow("room in front") << "padded_faststart.mov" << trailer << true;
        QTest::newRow("header at the end") << "h264_aac.mov" << trailer << false;
        QTest::newRow("header at the end, bytes that are no box") << "h264_aac.mov" << binary << false;
        QTest::newRow("header at the end, a media box too large") << "h264_aac.mov" << large << false;
        QTest::newRow("header at the end, more text than a save writes") << "h264_aac.mov" << text << false;
        QTest::newRow("header at the end, a media box of no text") << "h264_aac.mov" << media << false;
        QTest::newRow("header at the end, a header box of no boxes") << "h264_aac.mov" << header << false;
        QTest::newRow("header at the end, free space cut short") << "h264_aac.mov" << free << false;
        QTest::newRow("header at the end, a media box of zeros") << "h264_aac.mov" << zeros << false;
        QTest::newRow("header at the end, one text in a box 4 bytes too large") << "h264_aac.mov" << longer << false;
        QTest::newRow("header at the end, one text in a box 500 bytes too large") << "h264_aac.mov" << foreignText << false;
        QTest::newRow("room in front, one text in a box 500 bytes too large") << "padded_faststart.mov" << foreignText << true;
    }

    void bytesOfAnotherProgramAfterTheLastBoxAreKept()
    {
        QFETCH(QString, fixture);
        QFETCH(QByteArray, tail);
        QFETCH(bool, fits);
        const QString path = Copy(dir, fixture);
        const QByteArray original = ReadAll(path);
        const QStringList packets = PacketDigests(path, 1);
        WriteAll(path, original + tail);

        EditableMovie movie;
        QCOMPARE(Stamp(movie, path, "stamp"), fits);
        const QByteArray saved = ReadAll(path);
        QCOMPARE(saved.size(), original.size() + tail.size());
        QVERIFY(saved.endsWith(tail));
        if (!fits) {
            QVERIFY2(movie.ErrorString().contains("another program") && movie.ErrorString().contains("the file was not changed"),
                     qPrintable(movie.ErrorString()));
            QCOMPARE(saved, original + tail);
            return;
        }
        QVERIFY(TopLevelOffset(saved, "moov") < TopLevelOffset(saved, "mdat"));
        QCOMPARE(PacketDigests(path, 1), packets);
        QVERIFY(DecodedText(path, 1).contains("stamp"));
    }

    // Movies that other programs ended in bytes that begin as a save of ours
    // does: a media box whose first text would not fit in it, and one whose
    // text is no text. A stamp keeps them byte for byte where they are.
    void anotherProgramsMediaBoxAfterTheLastBoxIsKept_data()
    {
        QTest::addColumn<QString>("seed");
        QTest::addColumn<int>("tail");
        QTest::newRow("15 bytes, a text longer than its box") << "another-programs-bytes-after-the-last-box.bin" << 15;
        QTest::newRow("a media box of random bytes") << "another-programs-media-box-after-the-last-box.bin" << 5008;
        QTest::newRow("a text in a box 500 bytes larger") << "another-programs-text-box-after-the-last-box.bin" << 84;
    }

    void anotherProgramsMediaBoxAfterTheLastBoxIsKept()
    {
        QFETCH(QString, seed);
        QFETCH(int, tail);
        const QString path = CopyFrom(QStringLiteral(FUZZ_SEEDS), dir, seed);
        const QByteArray original = ReadAll(path);
        const qint64 end = original.size() - tail;
        QCOMPARE(original.mid(end + 4, 4), QByteArray("mdat"));
        EditableMovie movie;
        if (Stamp(movie, path, "stamp")) {
            QCOMPARE(ReadAll(path).mid(end, tail), original.mid(end));
            QCOMPARE(StreamCount(path), 2);
        } else {
            QVERIFY2(movie.ErrorString().contains("another program") && movie.ErrorString().contains("the file was not changed"),
                     qPrintable(movie.ErrorString()));
            QCOMPARE(ReadAll(path), original);
        }
    }

    // What a save appends at most, by which the next save tells a save of
    // its own cut short from another program's bytes, holds the largest
    // save there is: a new text track of the longest text, and a text track
    // of many samples restyled with it. Cut anywhere, the next save cuts it
    // off; a box that claims a byte more than a save appends is kept.
    void theLargestSaveCutShortIsCutOffByTheNext()
    {
        // A movie with 3GPP text of 300 cues and the gaps between them.
        QString cues;
        const auto time = [](int milliseconds) {
            return QStringLiteral("00:00:%1,%2").arg(milliseconds / 1000, 2, 10, QChar('0')).arg(milliseconds % 1000, 3, 10, QChar('0'));
        };
        for (int cue = 0; cue < 300; ++cue)
            cues += QStringLiteral("%1\n%2 --> %3\nline %1 \u00e9t\u00e9\n\n").arg(cue + 1).arg(time(cue * 100), time(cue * 100 + 60));
        const QString subtitles = dir.filePath("cues.srt");
        WriteAll(subtitles, cues.toUtf8());
        const QString path = dir.filePath("many-cues.mov");
        const ToolRun made = Run("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "color=c=gray:size=64x48:rate=10:duration=30",
                                            "-i", subtitles, "-fflags", "+bitexact", "-c:v", "libx264", "-preset", "ultrafast",
                                            "-pix_fmt", "yuv420p", "-c:s", "mov_text", path});
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
        const QByteArray original = ReadAll(path);
        const auto read = [](const QByteArray &file) {
            SpanMovieSource source(std::span(reinterpret_cast<const uint8_t *>(file.constData()), size_t(file.size())));
            return ReadMovieDocument(source);
        };
        const AppendLimits limits = MostASaveAppends(read(original));

        EditableMovie movie;
        QVERIFY(movie.Open(path));
        QCOMPARE(movie.Track(2).mediaType, QString("txet"));
        const QString longest(0xffff, 'w');
        TextTrackProperties style = *movie.TextProperties(2);
        style.text = longest;
        style.dropShadow = true;
        QVERIFY2(movie.SetTextProperties(2, style), qPrintable(movie.ErrorString()));
        QVERIFY(movie.AddTextTrack(longest, DefaultTextTrackProperties(movie.PictureSize())));
        QVERIFY2(movie.Save(), qPrintable(movie.ErrorString()));
        const QByteArray appended = ReadAll(path).mid(original.size());
        QCOMPARE(appended.mid(4, 4), QByteArray("mdat"));
        const qint64 samples = qFromBigEndian<quint32>(appended.constData());
        QVERIFY(samples > 2 * 0xffff + 300 * 20);
        QCOMPARE(appended.mid(samples + 4, 4), QByteArray("moov"));
        QCOMPARE(qint64(qFromBigEndian<quint32>(appended.constData() + samples)), appended.size() - samples);
        QVERIFY2(uint64_t(samples) <= limits.samplesBox, qPrintable(QString::number(limits.samplesBox - samples)));
        QVERIFY(uint64_t(appended.size() - samples) <= limits.headerBox);

        // Cut anywhere past its first box header's size: a box of samples
        // whole stays, what follows it is cut off.
        for (qint64 cut = 4; cut < appended.size(); cut += cut < samples + 16 && cut > samples - 16 ? 1 : 97) {
            if (cut >= samples && cut < samples + 4)
                continue; // too few bytes to tell
            const MovieDocument document = read(original + appended.left(cut));
            const qint64 kept = cut < samples ? original.size() : original.size() + samples;
            QVERIFY2(qint64(document.KeptSize()) == kept, qPrintable(QString::number(cut)));
        }
        // A box a byte larger than any save appends is another program's.
        const QByteArray header = appended.mid(samples);
        for (const auto &[box, limit] : {std::pair(appended.left(2000), limits.samplesBox), std::pair(header.left(2000), limits.headerBox)}) {
            for (const uint64_t size : {limit, limit + 1}) {
                QByteArray tail = box;
                qToBigEndian(quint32(size), tail.data());
                const QByteArray file = original + tail;
                QVERIFY2(qint64(read(file).KeptSize()) == (size == limit ? original.size() : file.size()),
                         qPrintable(tail.mid(4, 4) + QString::number(size)));
            }
        }
    }

    // The format allows a great many top-level boxes: 100,000 small ones
    // after the movie are kept where they are through two saves in a row.
    void manySmallBoxesAfterTheMovieAreKept()
    {
        const QString path = Copy(dir, "h264_aac.mov");
        const QByteArray original = ReadAll(path);
        const QByteArray boxes = (QByteArray::fromHex("00000008") + "wide").repeated(100'000);
        WriteAll(path, original + boxes);
        EditableMovie movie;
        QVERIFY2(movie.Open(path), qPrintable(movie.ErrorString()));
        for (const char *text : {"one", "two"})
            QVERIFY2(movie.AddTextTrack(text, DefaultTextTrackProperties(movie.PictureSize())) && movie.Save(),
                     qPrintable(movie.ErrorString()));
        const QByteArray saved = ReadAll(path);
        QCOMPARE(saved.mid(original.size(), boxes.size()), boxes);
        QCOMPARE(StreamCount(path), 4);
        QVERIFY(DecodedText(path, 3).contains("two"));
        EditableMovie reopened;
        QVERIFY2(reopened.Open(path), qPrintable(reopened.ErrorString()));
        QCOMPARE(reopened.TrackCount(), 4);
    }

    // A save never makes a file of more boxes than are read: one at the
    // bound is refused and left as it was.
    void aSaveBeyondTheBoxesReadIsRefused()
    {
        const QString path = Copy(dir, "h264_aac.mov");
        const QByteArray original = ReadAll(path);
        const int present = 4; // ftyp, wide, mdat, moov
        QCOMPARE(TopLevelOffset(original, "moov") + qFromBigEndian<quint32>(original.constData() + TopLevelOffset(original, "moov")),
                 original.size());
        const QByteArray file = original + (QByteArray::fromHex("00000008") + "wide").repeated(int(kMaximumTopLevelBoxes) - present - 1);
        WriteAll(path, file);
        EditableMovie movie;
        QVERIFY2(movie.Open(path), qPrintable(movie.ErrorString()));
        QVERIFY(movie.AddTextTrack("stamp", DefaultTextTrackProperties(movie.PictureSize())));
        QVERIFY(!movie.Save());
        QVERIFY2(movie.ErrorString().contains("too many boxes"), qPrintable(movie.ErrorString()));
        QCOMPARE(ReadAll(path), file);
    }

    // Bytes after the last box that zeros do not explain, behind a header
    // whose media all lies before them, are what a save cut short leaves;
    // a recording cut short, whose media runs past the end, stays refused.
    void aCutRecordingIsRefusedAndKept()
    {
        const QString path = Copy(dir, "mpeg4_faststart.mp4");
        QByteArray bytes = ReadAll(path);
        const qint64 mdat = TopLevelOffset(bytes, "mdat");
        bytes.replace(mdat, 4, QByteArray(4, '\0')); // a last box of size 0
        bytes.chop(300);                            // and media past the end
        WriteAll(path, bytes);

        EditableMovie movie;
        QVERIFY2(movie.Open(path), qPrintable(movie.ErrorString()));
        QCOMPARE(movie.TrackCount(), 2);
        QVERIFY(!movie.AddTextTrack("stamp", DefaultTextTrackProperties(movie.PictureSize())));
        QVERIFY2(movie.ErrorString().contains("past the end of the file"), qPrintable(movie.ErrorString()));
        QVERIFY(!movie.Save());
        QCOMPARE(ReadAll(path), bytes);
    }

    // Media that runs past the end of the file is a movie cut short:
    // readers read a track's media from this file whatever its data
    // reference says, and take the bytes of old-style sound (a size of 1 for
    // every sample) from its sound description, 2 bytes a sample here, as
    // they do with sizes of 2.
    void mediaPastTheEndIsRefusedAndKept_data()
    {
        QTest::addColumn<QString>("seed");
        QTest::newRow("media box cut short") << "data-reference-cut-media-box.bin";
        QTest::newRow("open-ended media box cut short") << "data-reference-cut-open-media-box.bin";
        QTest::newRow("old-style sound, sizes of 1") << "old-style-sound-cut-open-media-box.bin";
        QTest::newRow("sound, sizes of 2") << "sound-size2-cut-open-media-box.bin";
        // Samples of one time unit each, and no size table at all: readers
        // read whole chunks as the sound description gives them.
        QTest::newRow("old-style sound, no size table") << "old-style-sound-without-sizes-cut-open-media-box.bin";
        // A handler that names no kind: readers take the track to be sound
        // from its description's format.
        QTest::newRow("sound named by its format, no size table") << "sound-named-by-its-format-cut-short.bin";
        // 16-bit stereo PCM named by its wave format number, under a
        // compression ID of -2, cut short inside its last chunk.
        QTest::newRow("PCM in a wave format, sizes of 1") << "pcm-in-a-wave-format-cut-short.bin";
    }

    void mediaPastTheEndIsRefusedAndKept()
    {
        QFETCH(QString, seed);
        const QString path = CopyFrom(QStringLiteral(FUZZ_SEEDS), dir, seed);
        const QByteArray original = ReadAll(path);
        EditableMovie movie;
        QVERIFY2(movie.Open(path), qPrintable(movie.ErrorString()));
        QVERIFY(!movie.AddTextTrack("stamp", DefaultTextTrackProperties(movie.PictureSize())));
        QVERIFY2(movie.ErrorString().contains("incomplete") || movie.ErrorString().contains("past the end of the file"),
                 qPrintable(movie.ErrorString()));
        QVERIFY(!movie.Save());
        QCOMPARE(ReadAll(path), original);
    }

    // Uncompressed sound laid out the old way, under every format name
    // readers decode as such, with a sound handler and with a handler that
    // names no kind: readers take as many bytes a sample as its format and
    // channels give. Whole, a stamp keeps every packet; cut short inside its
    // last chunk, it is refused and left byte for byte.
    void oldStyleUncompressedSoundIsMeasuredByItsFormat_data()
    {
        QTest::addColumn<uint32_t>("format");
        QTest::addColumn<int>("version");
        QTest::addColumn<uint32_t>("channels");
        QTest::addColumn<uint32_t>("bits");
        QTest::addColumn<uint32_t>("lpcmFlags");
        QTest::addColumn<uint32_t>("frameBytes");
        QTest::addColumn<uint32_t>("handler");
        const auto add = [](const char *name, uint32_t format, int version, uint32_t channels, uint32_t bits,
                            uint32_t lpcmFlags, uint32_t frameBytes) {
            for (const uint32_t handler : {FourCC("soun"), FourCC("sou.")})
                // A description without a format name is sound only under
                // a sound handler.
                if (format != 0 || handler == FourCC("soun"))
                    QTest::addRow("%s, %s", name, handler == FourCC("soun") ? "sound" : "a handler of no kind")
                        << format << version << channels << bits << lpcmFlags << frameBytes << handler;
        };
        add("wave PCM", FourCC("ms\0\0") | 0x0001, 0, 2, 16, 0, 4);
        add("wave PCM under TS, 8-bit", FourCC("TS\0\0") | 0x0001, 0, 3, 8, 0, 3);
        add("lpcm", FourCC("lpcm"), 0, 1, 24, 0, 3);
        add("lpcm, 12 bits taken as 16", FourCC("lpcm"), 0, 2, 12, 0, 4);
        add("ipcm", FourCC("ipcm"), 0, 2, 24, 0, 6);
        add("lpcm, version 2, signed 24-bit", FourCC("lpcm"), 2, 3, 24, 0x6, 9);
        add("lpcm, version 2, float 64-bit", FourCC("lpcm"), 2, 1, 64, 0x3, 8);
        add("in24", FourCC("in24"), 0, 2, 16, 0, 6);
        add("in32, version 1", FourCC("in32"), 1, 1, 32, 0, 4);
        add("fl32", FourCC("fl32"), 0, 1, 32, 0, 4);
        add("fl64", FourCC("fl64"), 0, 2, 64, 0, 16);
        add("raw", FourCC("raw "), 0, 2, 8, 0, 2);
        add("NONE, 16-bit", FourCC("NONE"), 0, 1, 16, 0, 2);
        add("twos, 32-bit", FourCC("twos"), 0, 1, 32, 0, 4);
        add("sowt", FourCC("sowt"), 0, 2, 16, 0, 4);
        add("no format name, 16-bit", 0, 0, 2, 16, 0, 4);
    }

    void oldStyleUncompressedSoundIsMeasuredByItsFormat()
    {
        QFETCH(uint32_t, format);
        QFETCH(int, version);
        QFETCH(uint32_t, channels);
        QFETCH(uint32_t, bits);
        QFETCH(uint32_t, lpcmFlags);
        QFETCH(uint32_t, frameBytes);
        QFETCH(uint32_t, handler);
        const Bytes fields = SoundDescriptionFields(version, channels, bits, -2, lpcmFlags, frameBytes);

        const QString whole = dir.filePath("whole.mov");
        WriteAll(whole, OldStyleSoundMovie(format, fields, frameBytes, handler, 0));
        const QStringList packets = Packets(whole, 1);
        QCOMPARE(PacketBytes(packets), qint64(1400 * frameBytes));
        EditableMovie movie;
        QVERIFY2(Stamp(movie, whole, "stamp"), qPrintable(movie.ErrorString()));
        QCOMPARE(Packets(whole, 1), packets);

        // 300 samples short: readers' last packet is cut.
        const QString cut = dir.filePath("cut.mov");
        const QByteArray bytes = OldStyleSoundMovie(format, fields, frameBytes, handler, 300);
        WriteAll(cut, bytes);
        QCOMPARE(PacketBytes(Packets(cut, 1)), qint64(1100 * frameBytes));
        EditableMovie cutMovie;
        QVERIFY(!Stamp(cutMovie, cut, "stamp"));
        QVERIFY2(cutMovie.ErrorString().contains("past the end of the file"), qPrintable(cutMovie.ErrorString()));
        QCOMPARE(ReadAll(cut), bytes);
    }

    // Sound compressed in frames of fewer bytes than samples (IMA 4:1 here:
    // 64 samples in 34 bytes), laid out the classic way: every sample one
    // time unit long and 1 in the size table. Its chunks span whole frames,
    // so sound that ends where its media box ends is whole, and a stamp
    // keeps every packet as and where it was.
    void soundInFramesSmallerThanItsSamplesIsStamped_data()
    {
        QTest::addColumn<QString>("seed");
        QTest::addColumn<int>("streams");
        QTest::newRow("beside video") << "ima4-sound-in-whole-chunks-beside-video.bin" << 2;
        QTest::newRow("sound alone") << "ima4-sound-in-whole-chunks.bin" << 1;
    }

    void soundInFramesSmallerThanItsSamplesIsStamped()
    {
        QFETCH(QString, seed);
        QFETCH(int, streams);
        const QString path = CopyFrom(QStringLiteral(FUZZ_SEEDS), dir, seed);
        const QStringList packets = Packets(path, streams);
        QVERIFY(packets.size() >= 5);
        QVERIFY(packets.last().contains("MD5:"));

        EditableMovie movie;
        QVERIFY2(Stamp(movie, path, "stamp"), qPrintable(movie.ErrorString()));
        QCOMPARE(Packets(path, streams), packets);
        QCOMPARE(StreamCount(path), streams + 1);
        QVERIFY(DecodedText(path, streams).contains("stamp"));
        QCOMPARE(ReadWarnings(path), QString());
    }

    // The same sound with one frame more in its chunk than its media box
    // holds: its last frame lies in the header, where a save writes.
    void soundInFramesRunningIntoTheHeaderIsRefusedAndKept()
    {
        const QString path = CopyFrom(QStringLiteral(FUZZ_SEEDS), dir, "ima4-sound-in-whole-chunks.bin");
        QByteArray bytes = ReadAll(path);
        // The one entry of the sample-to-chunk table: 4,800 samples, 75 frames.
        const qint64 samplesPerChunk = bytes.indexOf("stsc") + 16;
        QCOMPARE(qFromBigEndian<quint32>(bytes.constData() + samplesPerChunk), 4800u);
        qToBigEndian<quint32>(4800 + 64, bytes.data() + samplesPerChunk);
        WriteAll(path, bytes);

        EditableMovie movie;
        QVERIFY(!Stamp(movie, path, "stamp"));
        QVERIFY2(movie.ErrorString().contains("media lies where the save must write"), qPrintable(movie.ErrorString()));
        QCOMPARE(ReadAll(path), bytes);
    }

    // What readers make of a file hangs on its file type boxes: one behind
    // the header is ignored until a new header is appended after it.
    void aFileTypeThatAStampWouldChangeIsRefusedAndKept_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QByteArray>("brand");
        // A second file type box goes before this box, or at the end for ""; for
        // "ftyp" the first one takes the brand instead.
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("reason");
        QTest::newRow("behind the header") << "h264_aac.mov" << QByteArray("isom") << QByteArray() << "file type box follows its movie header";
    }

    void aFileTypeThatAStampWouldChangeIsRefusedAndKept()
    {
        QFETCH(QString, fixture);
        QFETCH(QByteArray, brand);
        QFETCH(QByteArray, before);
        QFETCH(QString, reason);
        const QString path = Copy(dir, fixture);
        QByteArray bytes = ReadAll(path);
        const QByteArray ftyp = QByteArray::fromHex("00000014") + "ftyp" + brand + QByteArray(4, '\0') + brand;
        if (before == "ftyp")
            bytes.replace(TopLevelOffset(bytes, "ftyp") + 8, 4, brand);
        else if (before.isEmpty())
            bytes.append(ftyp);
        else
            bytes.insert(TopLevelOffset(bytes, before), ftyp); // the media lies before it
        WriteAll(path, bytes);

        EditableMovie movie;
        QVERIFY2(movie.Open(path), qPrintable(movie.ErrorString()));
        QVERIFY(!movie.AddTextTrack("stamp", DefaultTextTrackProperties(movie.PictureSize())));
        QVERIFY2(movie.ErrorString().contains(reason), qPrintable(movie.ErrorString()));
        QCOMPARE(ReadAll(path), bytes);
    }

    // Free space ahead of the file type box takes nothing: readers would
    // lose the brands, and a header there is one the engine itself refuses.
    void freeSpaceAheadOfTheFileTypeStaysFree()
    {
        const QString path = CopyFrom(QStringLiteral(FUZZ_SEEDS), dir, "free-space-before-the-file-type.bin");
        const QByteArray original = ReadAll(path);
        QCOMPARE(original.mid(4, 4), QByteArray("free"));
        const qint64 fileType = TopLevelOffset(original, "ftyp");
        QVERIFY(fileType > 0);
        const QStringList packets = PacketDigests(path, 2);

        EditableMovie movie;
        QVERIFY2(Stamp(movie, path, "stamp"), qPrintable(movie.ErrorString()));
        const QByteArray saved = ReadAll(path);
        QCOMPARE(saved.left(fileType + 32), original.left(fileType + 32));
        QVERIFY(TopLevelOffset(saved, "moov") > fileType);
        const ToolRun brand = Run("ffprobe", {"-v", "error", "-show_entries", "format_tags=major_brand", "-of",
                                              "default=nw=1:nk=1", path});
        QCOMPARE(brand.out.trimmed(), QStringLiteral("isom"));
        QCOMPARE(PacketDigests(path, 2), packets);
        QVERIFY(DecodedText(path, 2).contains("stamp"));

        // The engine edits its own output again.
        EditableMovie again;
        QVERIFY2(again.Open(path), qPrintable(again.ErrorString()));
        TextTrackProperties restyled = *again.TextProperties(3);
        restyled.textSize = 31;
        QVERIFY2(again.SetTextProperties(3, restyled) && again.Save(), qPrintable(again.ErrorString()));
        QVERIFY2(again.DeleteTrack(3) && again.Save(), qPrintable(again.ErrorString()));
        QCOMPARE(StreamCount(path), 2);
        QCOMPARE(ReadAll(path).left(fileType + 32), original.left(fileType + 32));
    }

    // A still image or an image sequence is no movie, whatever its name
    // says: it is refused as it is opened, with what it is, and left as it
    // was. Readers take a file's type from a later file type box as well.
    void picturesAreRefusedAsNoMovies_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QByteArray>("brand"); // given to the fixture, or none
        QTest::addColumn<bool>("second");      // by a second file type box before the header
        QTest::addColumn<QString>("kind");
        QTest::newRow("AVIF image sequence") << "image_sequence.avif" << QByteArray() << false << "an AVIF image sequence";
        QTest::newRow("AVIF still image") << "still_image.avif" << QByteArray() << false << "an AVIF still image";
        QTest::newRow("AVIF still image, said second") << "grey.mp4" << QByteArray("avif") << true << "an AVIF still image";
        QTest::newRow("HEIF image sequence") << "grey.mp4" << QByteArray("msf1") << false << "a HEIF image sequence";
        QTest::newRow("HEIF still image") << "grey.mp4" << QByteArray("heic") << false << "a HEIF still image";
    }

    void picturesAreRefusedAsNoMovies()
    {
        QFETCH(QString, fixture);
        QFETCH(QByteArray, brand);
        QFETCH(bool, second);
        QFETCH(QString, kind);
        const QString path = Copy(dir, fixture);
        QByteArray bytes = ReadAll(path);
        if (second)
            bytes.insert(TopLevelOffset(bytes, "moov"),
                         QByteArray::fromHex("00000014") + "ftyp" + brand + QByteArray(4, '\0') + brand);
        else if (!brand.isEmpty())
            bytes.replace(TopLevelOffset(bytes, "ftyp") + 8, 4, brand);
        WriteAll(path, bytes);

        EditableMovie movie;
        QVERIFY(!movie.Open(path));
        QCOMPARE(movie.ErrorString(), QStringLiteral("\"%1\" cannot be opened: its file type says it is %2, not a movie.")
                                          .arg(QFileInfo(path).fileName(), kind));
        QCOMPARE(movie.TrackCount(), 0);
        QVERIFY(!movie.AddTextTrack("stamp", DefaultTextTrackProperties(QSize(64, 48))));
        QCOMPARE(ReadAll(path), bytes);
    }

    // A movie header may give no length where the tracks have one: the movie
    // lasts as long as its longest track, as readers take it, and so does a
    // watermark put on it.
    void aMovieHeaderWithoutALengthTakesItsTracksLength_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("QuickTime") << "grey.mov";
        QTest::newRow("MPEG-4") << "grey.mp4";
    }

    void aMovieHeaderWithoutALengthTakesItsTracksLength()
    {
        QFETCH(QString, fixture);
        const QString path = Copy(dir, fixture);
        EditableMovie movie;
        QVERIFY2(movie.Open(path), qPrintable(movie.ErrorString()));
        const double length = movie.Duration();
        QVERIFY(length > 1.9);
        QByteArray bytes = ReadAll(path);
        const qint64 mvhd = bytes.indexOf("mvhd", TopLevelOffset(bytes, "moov"));
        QCOMPARE(bytes.at(mvhd + 4), char(0)); // version 0: the length follows the time scale
        qToBigEndian<quint32>(0, bytes.data() + mvhd + 20);
        WriteAll(path, bytes);

        QVERIFY2(Stamp(movie, path, "stamp"), qPrintable(movie.ErrorString()));
        QCOMPARE(movie.Duration(), length);
        QCOMPARE(movie.TrackCount(), 3);
        QCOMPARE(movie.Track(3).duration, length);
        QCOMPARE(StreamFields(path, 2, "codec_type"), "subtitle");
        const QString streamLength = StreamFields(path, 2, "duration");
        QVERIFY2(qAbs(streamLength.toDouble() - length) < 0.001, qPrintable(streamLength));
        const QString packets = Run("ffprobe", {"-v", "error", "-select_streams", "2", "-show_entries",
                                                "packet=duration_time", "-of", "csv=p=0", path}).out.trimmed();
        QVERIFY2(qAbs(packets.toDouble() - length) < 0.001, qPrintable(packets));
    }

    // The room after a front header and the headers it retires are one run
    // of free space: ten stamps in a row keep the header before the media,
    // and the file grows by the text samples alone.
    void aFastStartMovieStaysFastStart()
    {
        const QString path = Copy(dir, "padded_faststart.mov");
        const QByteArray original = ReadAll(path);
        const qint64 media = TopLevelOffset(original, "mdat");
        const QStringList packets = PacketDigests(path, 1);
        EditableMovie movie;
        for (int stamp = 1; stamp <= 10; ++stamp) {
            QVERIFY2(Stamp(movie, path, QStringLiteral("stamp %1").arg(stamp)), qPrintable(movie.ErrorString()));
            const QByteArray saved = ReadAll(path);
            QVERIFY2(TopLevelOffset(saved, "moov") < media, qPrintable(QString::number(stamp)));
            QCOMPARE(saved.mid(media, original.size() - media), original.mid(media));
            // After the media, one small box of text samples per stamp.
            int samples = 0;
            for (qint64 offset = original.size(); offset < saved.size(); ++samples) {
                const quint32 size = qFromBigEndian<quint32>(saved.constData() + offset);
                QCOMPARE(saved.mid(offset + 4, 4), QByteArray("mdat"));
                QVERIFY2(size < 100, qPrintable(QString::number(size)));
                offset += size;
            }
            QCOMPARE(samples, stamp);
        }
        QCOMPARE(PacketDigests(path, 1), packets);
        QVERIFY(DecodedText(path, 1).contains("stamp 1"));
        QVERIFY(DecodedText(path, 10).contains("stamp 10"));
        QCOMPARE(ReadWarnings(path), QString());
    }

    // With room for two headers in front, a new header goes to the far end
    // of the room, so that the rest of it and the header it retires make
    // room for the next: the movie stays fast-start while they fit.
    void aFastStartMovieWithRoomForTwoHeadersStaysFastStart()
    {
        // The sizes of the first headers, from a stamped copy.
        const QString scratch = Copy(dir, "padded_faststart.mov");
        const QByteArray original = ReadAll(scratch);
        const qint64 start = TopLevelOffset(original, "moov");
        const qint64 room = TopLevelOffset(original, "free");
        QList<qint64> headers{qFromBigEndian<quint32>(original.constData() + start)};
        EditableMovie movie;
        for (const char *text : {"first", "second"}) {
            QVERIFY(Stamp(movie, scratch, text));
            const QByteArray saved = ReadAll(scratch);
            headers << qFromBigEndian<quint32>(saved.constData() + TopLevelOffset(saved, "moov"));
        }
        // The room holds the first and second headers side by side, but not
        // beside the original one as well; the rest of the free box becomes
        // a box of another kind.
        const qint64 front = headers[1] + headers[2] + 8 + 100;
        QVERIFY(front < headers[0] + headers[1] + headers[2] + 8);
        QByteArray bytes = original;
        const qint64 roomEnd = room + qFromBigEndian<quint32>(original.constData() + room);
        const qint64 freeEnd = start + front;
        qToBigEndian<quint32>(quint32(freeEnd - room), bytes.data() + room);
        qToBigEndian<quint32>(quint32(roomEnd - freeEnd), bytes.data() + freeEnd);
        bytes.replace(freeEnd + 4, 4, "junk");
        const QString path = dir.filePath("two_headers.mov");
        WriteAll(path, bytes);
        const QStringList packets = PacketDigests(path, 1);

        for (const char *text : {"first", "second"}) {
            QVERIFY2(Stamp(movie, path, text), qPrintable(movie.ErrorString()));
            const QByteArray saved = ReadAll(path);
            QVERIFY2(TopLevelOffset(saved, "moov") < TopLevelOffset(saved, "mdat"), text);
            QVERIFY(saved.size() - bytes.size() < 200); // the text samples alone
        }
        QCOMPARE(PacketDigests(path, 1), packets);
        QVERIFY(DecodedText(path, 2).contains("second"));
        QCOMPARE(ReadWarnings(path), QString());
    }

    // With the header at the end, the text samples go into the space of a
    // retired header, beside the media, and retired headers lie side by
    // side to take the next ones: ten stamps grow the file by a few headers.
    void aMovieWithItsHeaderAtTheEndGrowsByAFewHeadersOverTenStamps()
    {
        const QString path = Copy(dir, "h264_aac.mov");
        const qint64 size = QFileInfo(path).size();
        const QStringList packets = PacketDigests(path, 2);
        EditableMovie movie;
        for (int stamp = 1; stamp <= 10; ++stamp)
            QVERIFY2(Stamp(movie, path, QStringLiteral("stamp %1").arg(stamp)), qPrintable(movie.ErrorString()));
        const QByteArray saved = ReadAll(path);
        const qint64 header = qFromBigEndian<quint32>(saved.constData() + TopLevelOffset(saved, "moov"));
        QVERIFY2(saved.size() - size < 3 * header, qPrintable(QStringLiteral("%1 %2").arg(saved.size() - size).arg(header)));
        QCOMPARE(PacketDigests(path, 2), packets);
        QVERIFY(DecodedText(path, 2).contains("stamp 1"));
        QVERIFY(DecodedText(path, 11).contains("stamp 10"));
        QCOMPARE(ReadWarnings(path), QString());
    }

    // Each save of a header at the end retires the one before; a header of
    // the same size goes into the space of an earlier one.
    void repeatedSavesReuseTheSpaceOfEarlierHeaders()
    {
        const QString path = Copy(dir, "h264_aac.mov");
        const QStringList packets = PacketDigests(path, 2);
        EditableMovie movie;
        QVERIFY(Stamp(movie, path, "stamp"));
        TextTrackProperties style = *movie.TextProperties(3);
        qint64 size = QFileInfo(path).size();
        for (int restyle = 0; restyle < 4; ++restyle) {
            style.textSize = quint16(20 + restyle);
            QVERIFY(movie.SetTextProperties(3, style));
            QVERIFY2(movie.Save(), qPrintable(movie.ErrorString()));
            const qint64 grown = QFileInfo(path).size() - size;
            size += grown;
            // The first restyle finds no room (the retired header is smaller
            // by the text track); the others do.
            if (restyle > 0)
                QVERIFY2(grown < 200, qPrintable(QString::number(grown)));
        }
        QCOMPARE(PacketDigests(path, 2), packets);
        EditableMovie reopened;
        QVERIFY(reopened.Open(path));
        QCOMPARE(reopened.TextProperties(3)->textSize, quint16(23));
        QVERIFY(DecodedText(path, 2).contains("stamp"));
        QCOMPARE(ReadWarnings(path), QString());
    }

    // The header is checked against the one read, and after a save against
    // the one written.
    void aHeaderChangedByAnotherWriterIsNotOverwritten_data()
    {
        QTest::addColumn<bool>("savedBefore");
        QTest::newRow("as read") << false;
        QTest::newRow("as saved") << true;
    }

    void aHeaderChangedByAnotherWriterIsNotOverwritten()
    {
        QFETCH(bool, savedBefore);
        const QString path = Copy(dir, "h264_aac.mov");
        EditableMovie movie;
        QVERIFY(movie.Open(path));
        if (savedBefore)
            QVERIFY(movie.AddTextTrack("first", DefaultTextTrackProperties(movie.PictureSize())) && movie.Save());
        QVERIFY(movie.AddTextTrack("stamp", DefaultTextTrackProperties(movie.PictureSize())));
        // Another program turns the sound off, in place: the size stays.
        QByteArray changed = ReadAll(path);
        const qint64 soundHeader = changed.indexOf("tkhd", changed.lastIndexOf("moov"));
        const qint64 soundTrack = changed.indexOf("tkhd", soundHeader + 4);
        QCOMPARE(changed[soundTrack + 7], char(3));
        changed[soundTrack + 7] = char(2);
        WriteAll(path, changed);
        QVERIFY(!movie.Save());
        QVERIFY2(movie.ErrorString().contains("changed by another program"), qPrintable(movie.ErrorString()));
        QCOMPARE(ReadAll(path), changed);
    }

    // Two tracks that share an ID, as some writers leave them, are told
    // apart by their place in the header: an edit of the one never reaches
    // the other, and a text track restyled before the video is deleted keeps
    // its new samples.
    void tracksSharingAnIdAreToldApartByTheirPlace_data()
    {
        QTest::addColumn<bool>("restyle");
        QTest::addColumn<int>("deleted"); // the track deleted after, or 0
        QTest::newRow("text restyled") << true << 0;
        QTest::newRow("text restyled, then the video deleted") << true << 1;
        QTest::newRow("text deleted") << false << 2;
    }

    void tracksSharingAnIdAreToldApartByTheirPlace()
    {
        QFETCH(bool, restyle);
        QFETCH(int, deleted);
        const QString path = CopyFrom(QStringLiteral(FUZZ_SEEDS), dir, "text-track-sharing-the-video-track-id.bin");
        const QString video = StreamMd5(path, 0);
        QCOMPARE(StreamFields(path, 0, "codec_type,nb_frames"), "video,6");
        EditableMovie movie;
        QVERIFY2(movie.Open(path), qPrintable(movie.ErrorString()));
        if (restyle) {
            TextTrackProperties style = *movie.TextProperties(2);
            style.text = "restyled";
            style.highlight = {257 * 10, 257 * 20, 257 * 30}; // whole 8-bit components
            QVERIFY2(movie.SetTextProperties(2, style), qPrintable(movie.ErrorString()));
        }
        if (deleted)
            QVERIFY2(movie.DeleteTrack(deleted), qPrintable(movie.ErrorString()));
        QVERIFY2(movie.Save(), qPrintable(movie.ErrorString()));

        QCOMPARE(StreamCount(path, "v"), deleted == 1 ? 0 : 1);
        QCOMPARE(StreamCount(path, "s"), deleted == 2 ? 0 : 1);
        if (deleted != 1)
            QCOMPARE(StreamMd5(path, 0), video);
        if (restyle) {
            const int text = deleted == 1 ? 0 : 1;
            QCOMPARE(StreamFields(path, text, "codec_type,nb_frames"), "subtitle,3");
            QVERIFY(DecodedText(path, text).contains("restyled"));
            EditableMovie reread;
            QVERIFY2(reread.Open(path), qPrintable(reread.ErrorString()));
            QVERIFY(reread.TextProperties(text + 1)->highlight == (Rgb16{257 * 10, 257 * 20, 257 * 30}));
        }
    }

    // A reference to an ID that another track still has names that track:
    // deleting one of two tracks that share an ID keeps it.
    void aDeletedTrackKeepsReferencesToTheIdAnotherTrackHas()
    {
        const QString path = Copy(dir, "chapters.mov");
        EditableMovie movie;
        QVERIFY2(Stamp(movie, path, "stamp"), qPrintable(movie.ErrorString()));
        // The stamp takes the chapter track's ID.
        QByteArray bytes = ReadAll(path);
        const qint64 moov = TopLevelOffset(bytes, "moov");
        qint64 stampHeader = moov;
        for (int track = 0; track < 3; ++track)
            stampHeader = bytes.indexOf("tkhd", stampHeader + 1);
        QVERIFY(moov > 0 && stampHeader > moov);
        QCOMPARE(qFromBigEndian<quint32>(bytes.constData() + stampHeader + 16), 3u);
        qToBigEndian<quint32>(2, bytes.data() + stampHeader + 16);
        WriteAll(path, bytes);
        const QString chapters = Run("ffprobe", {"-v", "error", "-show_chapters", path}).out;
        QVERIFY(chapters.contains("Two"));

        QVERIFY2(movie.Open(path) && movie.DeleteTrack(3) && movie.Save(), qPrintable(movie.ErrorString()));
        QCOMPARE(movie.TrackCount(), 2);
        QCOMPARE(Run("ffprobe", {"-v", "error", "-show_chapters", path}).out, chapters);
    }

    // A chapter reference to a track that is gone names the ID a new track
    // would take: the watermark must not become the movie's chapters.
    void aNewTrackTakesAnIdNoReferenceNames()
    {
        const QString path = Copy(dir, "chapters.mov");
        QByteArray bytes = ReadAll(path);
        const qint64 chap = bytes.indexOf("chap");
        QVERIFY(chap > 0);
        QCOMPARE(qFromBigEndian<quint32>(bytes.constData() + chap + 4), 2u);
        qToBigEndian<quint32>(3, bytes.data() + chap + 4);
        WriteAll(path, bytes);

        EditableMovie movie;
        QVERIFY2(Stamp(movie, path, "stamp"), qPrintable(movie.ErrorString()));
        QCOMPARE(StreamCount(path), 3);
        QVERIFY(DecodedText(path, 2).contains("stamp"));
        QVERIFY(!Run("ffprobe", {"-v", "error", "-show_chapters", path}).out.contains("stamp"));
    }
};

QTEST_GUILESS_MAIN(TestUnusualMovies)
#include "tst_UnusualMovies.moc"

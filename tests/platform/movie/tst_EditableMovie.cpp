/*
 * Tests EditableMovie end to end on fixture movies: opening and listing tracks, adding and
 * restyling text tracks, setting layers, deleting tracks, and refusing damaged, fragmented, DV or
 * outside-changed files. Most tests copy a fixture into the shared temporary folder, edit it, save
 * it, then compare its bytes or what outside tools (ffprobe, mediainfo, the info tool) report. Two
 * writer subclasses of DiskMovieFileWriter run a callback either just before the save locks the
 * file or after a set number of flushes. This lets a test stage another program's write at an
 * exact moment. Two threads held at a latch stage two saves of one file at once.
 */
#include "MovieFixtures.h"

#include "platform/movie/EditableMovie.h"
#include "platform/movie/FileMovieSource.h"
#include "platform/movie/FourCC.h"
#include "platform/movie/Movie.h"
#include "platform/movie/MovieCopier.h"
#include "platform/movie/MovieFileWriter.h"
#include "platform/movie/MovieReader.h"
#include "tests/support/ReadOnlyPath.h"

#include <QFile>
#include <QtEndian>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <latch>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace MovieFixtures;

namespace {

// The listing of a movie: "type enabled/disabled seconds layer" per track.
QStringList Listing(const EditableMovie &movie)
{
    // Tracks are numbered from 1 to TrackCount(). Duration uses 'g' with 3 significant digits, so
    // 2.0 prints as "2" and a DV length of about 0.1668 s prints as "0.167". Layer prints as a
    // signed integer.
    QStringList rows;
    for (int number = 1; number <= movie.TrackCount(); ++number) {
        const MovieTrack track = movie.Track(number);
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(track.mediaType, track.enabled ? "on" : "off")
                    .arg(track.duration, 0, 'g', 3)
                    .arg(track.layer);
    }
    return rows;
}

// mediainfo's box dump, from the given track header on.
QString TrackDump(const QString &path, int trackId)
{
    // The full box dump goes to stdout. The search starts at this track's header so that Field
    // finds this track's values before those of any later track.
    const QString dump = Run("mediainfo", {"--Details=1", path}).out;
    const QRegularExpression start(QStringLiteral("Track ID:\\s+%1 \\(").arg(trackId));
    const qsizetype at = dump.indexOf(start);
    // Gives an empty string when the track is absent. Otherwise it keeps 12000 characters from the
    // header on, which is enough to hold the track's own fields.
    return at < 0 ? QString() : dump.mid(at, 12000);
}

// Returns the trimmed rest of the first line that reads "name:" plus spaces, or an empty string
// when there is no match. The name is escaped, so labels with parentheses such as "a (width
// scale)" match literally.
QString Field(const QString &dump, const QString &name)
{
    const QRegularExpression line(QRegularExpression::escape(name) + QStringLiteral(":\\s+([^\\n]*)"));
    return line.match(dump).captured(1).trimmed();
}

// Writes to the disk; `meanwhile` runs as the save is about to take hold
// of the file, when another program may write to it.
class OvertakenWriter : public DiskMovieFileWriter
{
public:
    // The save takes ownership of the callback. It may capture by reference, because the writer
    // lives only for the one Save call.
    OvertakenWriter(const QString &path, std::function<void()> meanwhile)
        : DiskMovieFileWriter(path), meanwhile_(std::move(meanwhile))
    {
    }
    // The callback runs before the base lock is taken. A change it makes therefore lands after the
    // movie was read but before the save holds the file, which is the gap the save must detect.
    void Lock() override
    {
        meanwhile_();
        DiskMovieFileWriter::Lock();
    }

private:
    std::function<void()> meanwhile_;
};

// Writes to the disk as on a file system that keeps no locks; `meanwhile`
// runs once the given number of flushes has reached the disk, when another
// program may write over what the save wrote.
class UnlockedWriter : public DiskMovieFileWriter
{
public:
    UnlockedWriter(const QString &path, int flushes, std::function<void()> meanwhile)
        : DiskMovieFileWriter(path), flushes_(flushes), meanwhile_(std::move(meanwhile))
    {
    }
    // Lock and Unlock do nothing, which stands for a file system that keeps no locks, so only the
    // save's own checks can catch an overwrite.
    void Lock() override {}
    void Unlock() noexcept override {}
    // The base flush runs first, so the save's bytes are on disk before the callback rewrites the
    // file. The callback fires once, when the countdown reaches zero. Later flushes take the
    // counter below zero and never fire it again.
    void Flush() override
    {
        DiskMovieFileWriter::Flush();
        if (--flushes_ == 0)
            meanwhile_();
    }

private:
    // Flushes left before the callback runs. A value of 2 fires after the second flush.
    int flushes_;
    std::function<void()> meanwhile_;
};

// What a metadata tool makes of free space: a 'uuid' box of XMP that fills it.
QByteArray XmpBox(quint32 size)
{
    // The first 4 bytes are the big-endian box size, so the box replaces a free box of the same
    // size byte for byte. The 'uuid' type and a 16-byte identifier follow, then a minimal XMP
    // packet padded with spaces up to the size.
    QByteArray box(4, '\0');
    qToBigEndian(size, box.data());
    box += "uuid" + QByteArray::fromHex("be7acfcb97a942e89c71999491e3afac");
    box += "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF/></x:xmpmeta>";
    return box.leftJustified(size, ' ');
}

// Moves every text property away from its default so that a round trip can show each one was
// written. The translation by (8, 12) is followed by a horizontal flip over the 40-wide box. The
// dump test expects this to read back as scale -1 and x 48, which is 8 plus the width 40.
TextTrackProperties Styled(QSize picture)
{
    TextTrackProperties p = DefaultTextTrackProperties(picture);
    p.fontName = "Courier";
    p.keyed = true;
    p.dropShadow = true;
    p.shadowOffsetX = 3;
    p.shadowOffsetY = -2;
    p.shadowOpacity = 200;
    p.justification = TextJustification::Right;
    p.highlight = {1000, 2000, 3000};
    p.foreground = {65535, 0, 0};
    p.background = {13107, 13107, 13107};
    p.textSize = 18;
    p.width = 40;
    p.height = 20;
    p.graphicsMode = GraphicsModeForTransferCode(3);
    p.opColor = OpColorForTransparency(25);
    // A negative layer checks signed storage. mediainfo prints it unsigned, as 65533 (0xFFFD),
    // which is -3 in 16 bits.
    p.layer = -3;
    p.matrix = TrackMatrix::Translation(8, 12);
    p.matrix.FlipHorizontally(p.width, p.height);
    return p;
}

}

// Every test shares one temporary folder. Copy and dir.filePath put working files there, so
// fixtures are never written to.
class TestEditableMovie : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    // Each row gives a fixture, the picture size expected (0 by 0 for sound only), and the Listing
    // rows expected in track order.
    void listsEveryAcceptedType_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QStringList>("tracks");

        QTest::newRow("QuickTime, H.264 and AAC") << "h264_aac.mov" << QSize(64, 48)
                                                  << QStringList{"ediv on 2 0", "nuos on 2 0"};
        QTest::newRow("MPEG-4, header first") << "mpeg4_faststart.mp4" << QSize(64, 48)
                                              << QStringList{"ediv on 2 0", "nuos on 2 0"};
        QTest::newRow("3GPP") << "clip.3gp" << QSize(64, 48) << QStringList{"ediv on 2 0", "nuos on 2 0"};
        QTest::newRow("disabled track") << "disabled_sound.mov" << QSize(64, 48)
                                        << QStringList{"ediv on 2 0", "nuos on 2 0", "nuos off 2 0"};
        QTest::newRow("time code") << "timecode.mov" << QSize(64, 48) << QStringList{"ediv on 2 0", "dcmt off 2 0"};
        QTest::newRow("chapter text") << "chapters.mov" << QSize(64, 48) << QStringList{"ediv on 2 0", "txet off 2 0"};
        QTest::newRow("sound only") << "song.mov" << QSize(0, 0) << QStringList{"nuos on 2 0"};
        QTest::newRow("sound with cover art") << "song.mp4" << QSize(0, 0) << QStringList{"nuos on 2 0"};
        QTest::newRow("DV") << "clip.dv" << QSize(720, 480) << QStringList{"ediv on 0.167 0", "nuos on 0.167 0"};
    }

    void listsEveryAcceptedType()
    {
        QFETCH(QString, fixture);
        QFETCH(QSize, picture);
        QFETCH(QStringList, tracks);
        // The file is opened for editing and also as a plain Movie. Both must agree on the picture
        // size.
        EditableMovie movie;
        QVERIFY2(movie.Open(QStringLiteral(MOVIE_FIXTURES "/") + fixture), qPrintable(movie.ErrorString()));
        QCOMPARE(movie.PictureSize(), picture);
        QCOMPARE(Listing(movie), tracks);
        // Track numbers outside 1..TrackCount() give an empty track rather than failing.
        QCOMPARE(movie.Track(0).mediaType, QString());
        QCOMPARE(movie.Track(movie.TrackCount() + 1).mediaType, QString());

        Movie plain;
        QVERIFY(plain.Open(QStringLiteral(MOVIE_FIXTURES "/") + fixture));
        QCOMPARE(plain.PictureSize(), picture);
    }

    // A fragmented movie lasts as long as its fragments, as ffprobe reads it:
    // the header alone says 0, or only the first fragment's length.
    void fragmentedMoviesLastAsLongAsTheirFragments_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("one fragment") << "fragmented.mp4";
        QTest::newRow("fragments with sound") << "fragmented_sound.mp4";
        QTest::newRow("first samples in the header") << "fragmented_after_header.mp4";
    }
    // ffprobe's format and stream durations are the reference. The movie's overall length and each
    // track's length must fall within 1 ms of them.
    void fragmentedMoviesLastAsLongAsTheirFragments()
    {
        QFETCH(QString, fixture);
        const QString path = QStringLiteral(MOVIE_FIXTURES "/") + fixture;
        EditableMovie movie;
        QVERIFY2(movie.Open(path), qPrintable(movie.ErrorString()));
        // Runs ffprobe with the selection and entry given, as bare CSV values, one per line,
        // dropping empty lines.
        const auto probed = [&](const QStringList &selection, const QString &entry) {
            return Run("ffprobe", QStringList{"-v", "error"} + selection
                                      + QStringList{"-show_entries", entry, "-of", "csv=p=0", path})
                .out.split('\n', Qt::SkipEmptyParts);
        };
        const QStringList length = probed({}, "format=duration");
        QCOMPARE(length.size(), 1);
        // A length over 1.5 s shows that the fragments were counted, not just the header.
        QVERIFY(length[0].toDouble() > 1.5);
        QVERIFY2(qAbs(movie.Duration() - length[0].toDouble()) < 0.001, qPrintable(QString::number(movie.Duration())));
        const QStringList tracks = probed({}, "stream=duration");
        QCOMPARE(movie.TrackCount(), tracks.size());
        // Stream i-1 in ffprobe is compared with track i here, which assumes both list the tracks
        // in the same order.
        for (int number = 1; number <= movie.TrackCount(); ++number)
            QVERIFY(qAbs(movie.Track(number).duration - tracks[number - 1].toDouble()) < 0.001);
        // Still never changed in place.
        QVERIFY(!movie.AddTextTrack("x", DefaultTextTrackProperties(movie.PictureSize())));
        // A fragmented file opens for reading, but an edit is refused with an error that names the
        // cause.
        QVERIFY(movie.ErrorString().contains("fragmented"));
    }

    // The movie extends header's fragment duration, when it gives one, is the
    // length of the whole movie; all ones means the writer did not know.
    void declaredFragmentDurationIsTheLength_data()
    {
        QTest::addColumn<QByteArray>("mehd");
        QTest::addColumn<double>("length");
        // Under the ISO base media format, the first byte of mehd is its version: 0 for a 32-bit
        // duration, 1 for 64 bits. The "unknown" and "zero" rows expect the length summed from the
        // fragments, not the declared value.
        QTest::newRow("32 bits") << QByteArray::fromHex("00000000" "00001c52") << 7.25;
        QTest::newRow("64 bits") << QByteArray::fromHex("01000000" "000000000000ea60") << 60.0;
        QTest::newRow("unknown") << QByteArray::fromHex("00000000" "ffffffff") << 2.128027;
        QTest::newRow("zero") << QByteArray::fromHex("00000000" "00000000") << 2.128027;
    }
    void declaredFragmentDurationIsTheLength()
    {
        QFETCH(QByteArray, mehd);
        QFETCH(double, length);
        QByteArray bytes = ReadAll(QStringLiteral(MOVIE_FIXTURES "/fragmented_sound.mp4"));
        // The box goes first into mvex; moov and mvex grow by its size.
        QByteArray box(4, 0);
        // The box size counts its own 8-byte header plus the payload, 12 or 16 bytes here.
        qToBigEndian<quint32>(quint32(8 + mehd.size()), box.data());
        box += "mehd" + mehd;
        for (const char *container : {"moov", "mvex"}) {
            // The size field is the 4 bytes before the first occurrence of the type name. Each
            // container's size grows by the inserted box, or readers would end it early.
            const qsizetype at = bytes.indexOf(container) - 4;
            QVERIFY(at >= 0);
            qToBigEndian<quint32>(qFromBigEndian<quint32>(bytes.constData() + at) + quint32(box.size()), bytes.data() + at);
        }
        // The type name plus 4 is the start of mvex's payload, so mehd becomes its first child.
        bytes.insert(bytes.indexOf("mvex") + 4, box);
        const QString path = dir.filePath("declared.mp4");
        WriteAll(path, bytes);
        EditableMovie movie;
        QVERIFY2(movie.Open(path), qPrintable(movie.ErrorString()));
        QVERIFY2(qAbs(movie.Duration() - length) < 0.001, qPrintable(QString::number(movie.Duration())));
    }

    // Both fixtures are checked, a .mov and a header-first .mp4.
    void openingReadsTheHeaderOnly()
    {
        for (const char *name : {"h264_aac.mov", "mpeg4_faststart.mp4"}) {
            FileMovieSource source(QStringLiteral(MOVIE_FIXTURES "/") + name);
            const MovieDocument document = ReadMovieDocument(source);
            // Bytes read may not exceed the moov box plus 16 per top-level box. That allows one
            // header per box, including a 64-bit size, and no media at all.
            const uint64_t header = BoxSize(document.Moov());
            QVERIFY2(source.BytesRead() <= header + 16 * document.Layout().boxes.size(), name);
            // Half the file is a loose second bound. It holds because the media dwarfs the header
            // in these fixtures.
            QVERIFY(source.BytesRead() < source.Size() / 2);
        }
    }

    void addedTextTrackIsReadByOutsideReaders_data()
    {
        QTest::addColumn<QString>("fixture");
        // MPEG-4 family files get 3GPP timed text: tst_TimedText.
        QTest::newRow("QuickTime") << "h264_aac.mov";
    }

    void addedTextTrackIsReadByOutsideReaders()
    {
        QFETCH(QString, fixture);
        const QString path = Copy(dir, fixture);
        // Checksums of the existing streams, taken before the edit, show later that the save never
        // touched the media samples.
        const QStringList before = {StreamMd5(path, 0), StreamMd5(path, 1)};
        const qint64 sizeBefore = QFileInfo(path).size();

        EditableMovie movie;
        QVERIFY(movie.Open(path));
        const TextTrackProperties style = Styled(movie.PictureSize());
        QVERIFY2(movie.AddTextTrack(QString::fromUtf8("Démo © 2024"), style), qPrintable(movie.ErrorString()));
        QVERIFY2(movie.Save(), qPrintable(movie.ErrorString()));
        QCOMPARE(movie.TrackCount(), 3);
        QCOMPARE(movie.Track(3).mediaType, QString("txet"));
        // The file grew by about the header and the text, never the media.
        QVERIFY(QFileInfo(path).size() - sizeBefore < 4096);

        QCOMPARE(StreamCount(path), 3);
        // The new track is stream 2, counting from 0. ffprobe must see it as a text subtitle.
        QCOMPARE(StreamFields(path, 2, "codec_type,codec_tag_string"), QString("subtitle,text"));
        QVERIFY2(DecodedText(path, 2).contains(QString::fromUtf8("Démo © 2024")), qPrintable(DecodedText(path, 2)));
        QCOMPARE(QStringList({StreamMd5(path, 0), StreamMd5(path, 1)}), before);
        QCOMPARE(ReadWarnings(path), QString());

        const QString dump = TrackDump(path, 3);
        QVERIFY(!dump.isEmpty());
        // Each field checks one property from Styled as mediainfo decodes it from the new track's
        // boxes.
        QCOMPARE(Field(dump, "Layer"), QString("65533 (0xFFFD)"));
        QCOMPARE(Field(dump, "a (width scale)"), QString("-1.000"));
        QCOMPARE(Field(dump, "x (position left)"), QString("48.000"));
        QCOMPARE(Field(dump, "y (position top)"), QString("12.000"));
        QCOMPARE(Field(dump, "Track width"), QString("40.000"));
        QCOMPARE(Field(dump, "Graphics mode"), QString("32 (0x0020)"));
        QCOMPARE(Field(dump, "Opcolor (red)"), QString("49151 (0xBFFF)"));
        QCOMPARE(Field(dump, "Drop shadow"), QString("Yes"));
        QCOMPARE(Field(dump, "Key text"), QString("Yes"));
        QCOMPARE(Field(dump, "Text justification"), QString("4294967295 (0xFFFFFFFF)"));
        QCOMPARE(Field(dump, "Background color (Red)"), QString("13107 (0x3333)"));
        // "right" is the text box's right edge, which equals the width of 40 set in Styled.
        QCOMPARE(Field(dump, "right"), QString("40 (0x0028)"));
        QCOMPARE(Field(dump, "Foreground color (Red)"), QString("65535 (0xFFFF)"));
        QCOMPARE(Field(dump, "Text name"), QString("Courier"));
    }

    void textPropertiesReadBackAsWritten()
    {
        // After the first save the fixture's two tracks are followed by the text track, number 3.
        const QString path = Copy(dir, "h264_aac.mov");
        EditableMovie movie;
        QVERIFY(movie.Open(path));
        TextTrackProperties style = Styled(movie.PictureSize());
        QVERIFY(movie.AddTextTrack("first", style));
        QVERIFY(movie.Save());

        // Restyle the saved track: every field changes and survives a save.
        style.text = QString::fromUtf8("zweiter Text ü");
        style.fontName = "Times";
        style.keyed = false;
        style.shadowOffsetY = 5;
        style.shadowOpacity = 0;
        style.justification = TextJustification::Centre;
        style.highlight = {7, 8, 9};
        style.foreground = {1, 2, 3};
        style.background = {4, 5, 6};
        style.textSize = 30;
        style.width = 64;
        style.height = 16;
        style.graphicsMode = GraphicsModeForTransferCode(9);
        style.opColor = OpColorForTransparency(100);
        style.layer = 2;
        style.enabled = false;
        style.matrix.ResetToTranslation();
        style.matrix.Rotate(30, style.width, style.height);
        // An edit that cannot be made changes nothing, not even the fields
        // that could have been written before the one refused.
        const QByteArray saved = ReadAll(path);
        // A text of 65536 characters is refused whole. The check below shows that the layer, which
        // could have been set before the text was refused, stays at Styled's -3.
        TextTrackProperties tooLong = style;
        tooLong.text = QString(0x10000, 'x');
        QVERIFY(!movie.SetTextProperties(3, tooLong));
        QVERIFY(movie.ErrorString().contains("longer than a text track can hold"));
        QCOMPARE(movie.TextProperties(3)->layer, Styled(movie.PictureSize()).layer);
        // An out-of-range layer is refused as well. Since neither edit was queued, the following
        // Save leaves the file byte for byte the same.
        QVERIFY(!movie.SetLayer(3, 40000));
        QVERIFY(movie.Save());
        QCOMPARE(ReadAll(path), saved); // nothing was left to write

        QVERIFY(movie.SetTextProperties(3, style));
        QVERIFY(movie.Save());

        EditableMovie reopened;
        QVERIFY(reopened.Open(path));
        const auto read = reopened.TextProperties(3);
        QVERIFY(read);
        QCOMPARE(read->text, style.text);
        QCOMPARE(read->graphicsMode, GraphicsMode::Composition);
        // The matrix of the read copy replaces the expected one, because fixed point cannot hold
        // the rotated values exactly. The two are first checked to within 1e-4, then every other
        // field is compared exactly.
        TextTrackProperties expected = style;
        // The matrix is stored in fixed point.
        QVERIFY(qAbs(read->matrix.a - style.matrix.a) < 1e-4 && qAbs(read->matrix.x - style.matrix.x) < 1e-4);
        expected.matrix = read->matrix;
        QCOMPARE(*read, expected);
        // Layer and enabled are stored in the track header, so they are read through Track as well
        // as TextProperties.
        QCOMPARE(reopened.Track(3).layer, 2);
        QVERIFY(!reopened.Track(3).enabled);
        QVERIFY(DecodedText(path, 2).contains(style.text));
        QCOMPARE(ReadWarnings(path), QString());
    }

    void infoToolPrintsTracksAndTextSettings()
    {
        const QString path = Copy(dir, "song.mov");
        EditableMovie movie;
        QVERIFY(movie.Open(path));
        QVERIFY(movie.AddTextTrack("lyrics", Styled(movie.PictureSize())));
        QVERIFY(movie.Save());
        // The second path does not exist. The tool still prints the first file, then fails with
        // exit code 1 and reports the missing one on stderr.
        const ToolRun run = Run(MOVIE_INFO_TOOL, {path, dir.filePath("missing.mov")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.out.contains("track 1: nuos enabled layer 0 duration 2 s\n"
                                  "  track 2: txet enabled layer -3 duration 2 s\n"
                                  "    text: \"lyrics\"\n"
                                  "    font: \"Courier\" size 18\n"),
                 qPrintable(run.out));
        QVERIFY(run.out.contains("graphics mode: 0x20 opcolor 49151,49151,49151"));
        QVERIFY(run.err.contains("\"missing.mov\" cannot be opened"));
    }

    // A foreign text track has its own samples. Restyling it with an empty text must restyle the
    // track without replacing any sample, so the chapter list keeps both titles.
    void restylingAForeignTextTrackKeepsEverySample()
    {
        const QString path = Copy(dir, "chapters.mov");
        EditableMovie movie;
        QVERIFY(movie.Open(path));
        const auto chapters = movie.TextProperties(2);
        QVERIFY2(chapters, qPrintable(movie.ErrorString()));
        QCOMPARE(chapters->text, QString("One"));
        // The writer's description has the 3GPP layout, with a size of 0.
        QCOMPARE(chapters->textSize, uint16_t(0));
        QCOMPARE(chapters->foreground, (Rgb16{0, 0, 0}));
        TextTrackProperties style = *chapters;
        // An empty text is what leaves the existing samples in place. Any other value would be
        // written as the track's text.
        style.text = QString(); // keep the samples' texts
        style.foreground = {0, 65535, 0};
        QVERIFY(movie.SetTextProperties(2, style));
        QVERIFY(movie.Save());
        const QString chapterList = Run("ffprobe", {"-v", "error", "-show_chapters", path}).out;
        QVERIFY2(chapterList.contains("title=One") && chapterList.contains("title=Two"), qPrintable(chapterList));
        QCOMPARE(movie.TextProperties(2)->foreground, (Rgb16{0, 65535, 0}));
    }

    void layersAreStored()
    {
        const QString path = Copy(dir, "disabled_sound.mov");
        EditableMovie movie;
        QVERIFY(movie.Open(path));
        // Track 2 is the enabled sound track. Its layer -7 must survive a reopen while the other
        // tracks keep layer 0.
        QVERIFY(movie.SetLayer(2, -7));
        QVERIFY(movie.Save());
        EditableMovie reopened;
        QVERIFY(reopened.Open(path));
        QCOMPARE(Listing(reopened), (QStringList{"ediv on 2 0", "nuos on 2 -7", "nuos off 2 0"}));
        // A save without edits writes nothing.
        const QByteArray saved = ReadAll(path);
        QVERIFY(reopened.Save());
        QCOMPARE(ReadAll(path), saved);
        // disabled_sound.mov has three tracks, so 4 is out of range and the error names the track.
        QVERIFY(!movie.SetLayer(4, 1));
        QVERIFY(movie.ErrorString().contains("no track 4"));
        // A layer of 40000 is refused, as in textPropertiesReadBackAsWritten.
        QVERIFY(!movie.SetLayer(2, 40000));
    }

    void deletingATrackKeepsTheOthersIntact()
    {
        const QString path = Copy(dir, "disabled_sound.mov");
        // Stream 2 is the disabled sound. Once track 2 is deleted it becomes stream 1, and its
        // checksum must not change.
        const QString video = StreamMd5(path, 0);
        const QString sound = StreamMd5(path, 2);
        EditableMovie movie;
        QVERIFY(movie.Open(path));
        QVERIFY(movie.DeleteTrack(2));
        QVERIFY(movie.Save());
        QCOMPARE(Listing(movie), (QStringList{"ediv on 2 0", "nuos off 2 0"}));
        QCOMPARE(StreamCount(path), 2);
        QCOMPARE(StreamMd5(path, 0), video);
        QCOMPARE(StreamMd5(path, 1), sound);
        QCOMPARE(ReadWarnings(path), QString());
    }

    // In chapters.mov another track points at the text track through a tref box. Deleting the text
    // track must remove that reference too, so readers see one stream and raise no warning.
    void deletingAReferencedTrackRemovesTheReference()
    {
        const QString path = Copy(dir, "chapters.mov");
        EditableMovie movie;
        QVERIFY(movie.Open(path));
        QVERIFY(movie.DeleteTrack(2));
        QVERIFY(movie.Save());
        FileMovieSource source(path);
        const MovieDocument document = ReadMovieDocument(source);
        QVERIFY(!document.Moov().Find({FourCC("trak"), FourCC("tref")}));
        QCOMPARE(StreamCount(path), 1);
        QCOMPARE(ReadWarnings(path), QString());
    }

    // Saving twice must leave one header in force. Both added tracks are readable, and ffprobe
    // raises no warning about a stale header.
    void savingTwiceKeepsOneLiveHeader()
    {
        const QString path = Copy(dir, "mpeg4_faststart.mp4");
        EditableMovie movie;
        QVERIFY(movie.Open(path));
        QVERIFY(movie.AddTextTrack("one", DefaultTextTrackProperties(movie.PictureSize())));
        QVERIFY(movie.Save());
        QVERIFY(movie.AddTextTrack("two", DefaultTextTrackProperties(movie.PictureSize())));
        QVERIFY(movie.Save());
        QCOMPARE(movie.TrackCount(), 4);
        QVERIFY(DecodedText(path, 2).contains("one"));
        QVERIFY(DecodedText(path, 3).contains("two"));
        QCOMPARE(ReadWarnings(path), QString());
    }

    void lastBoxWithoutSizeIsGivenItsSize()
    {
        // The fixture's last box is its mdat; store its size as 0.
        const QString path = Copy(dir, "mpeg4_faststart.mp4");
        QByteArray bytes = ReadAll(path);
        // Size field of the last mdat. Under the ISO base media format a size of 0 means the box
        // runs to the end of the file.
        const qsizetype mdat = bytes.lastIndexOf("mdat") - 4;
        const QByteArray realSize = bytes.mid(mdat, 4);
        bytes.replace(mdat, 4, QByteArray(4, '\0'));
        WriteAll(path, bytes);
        const QString video = StreamMd5(path, 0);

        EditableMovie movie;
        QVERIFY(movie.Open(path));
        QVERIFY(movie.AddTextTrack("stamp", DefaultTextTrackProperties(movie.PictureSize())));
        QVERIFY2(movie.Save(), qPrintable(movie.ErrorString()));
        // Appending the new header after mdat ends mdat's reach to end of file, so the save must
        // restore its real size. The bytes at the same offset are compared, since the media does
        // not move.
        QCOMPARE(ReadAll(path).mid(mdat, 4), realSize);
        QCOMPARE(StreamMd5(path, 0), video);
        QVERIFY(DecodedText(path, 2).contains("stamp"));
    }

    void refusedEditsLeaveTheFileAlone_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("renamedTo");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("reason");

        // The opens column is true in each row, so every row goes on to try the edits.
        QTest::newRow("DV") << "clip.dv" << "" << true << "a DV stream cannot hold a text track";
        QTest::newRow("fragmented") << "fragmented.mp4" << "" << true << "fragmented";
        // A DV stream under a .mov name is refused for the same reason, which shows the name plays
        // no part.
        QTest::newRow("DV named .mov") << "clip.dv" << "clip.mov" << true << "a DV stream cannot hold a text track";
    }

    void refusedEditsLeaveTheFileAlone()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, renamedTo);
        QFETCH(bool, opens);
        QFETCH(QString, reason);
        QString path = Copy(dir, fixture);
        if (!renamedTo.isEmpty()) {
            // Any file left at the target name by an earlier row is removed first, because
            // QFile::rename does not overwrite.
            QFile::remove(dir.filePath(renamedTo));
            QVERIFY(QFile::rename(path, dir.filePath(renamedTo)));
            path = dir.filePath(renamedTo);
        }
        const QByteArray before = ReadAll(path);
        EditableMovie movie;
        QCOMPARE(movie.Open(path), opens);
        if (opens) {
            QVERIFY(!movie.AddTextTrack("x", DefaultTextTrackProperties(movie.PictureSize())));
            QVERIFY(movie.ErrorString().contains(reason));
            // After a refused add, a delete is refused too, and Save fails. The last error must
            // still name the reason given by the data row.
            QVERIFY(!movie.DeleteTrack(1));
            QVERIFY(!movie.Save());
        }
        QVERIFY2(movie.ErrorString().contains(reason), qPrintable(movie.ErrorString()));
        // Each refusal starts with the quoted file name followed by "cannot be", whether or not
        // the file opened.
        QVERIFY(movie.ErrorString().startsWith('"' + QFileInfo(path).fileName() + "\" cannot be "));
        QCOMPARE(ReadAll(path), before);
    }

    // The name of a movie file says nothing about how it is read.
    void theKindOfFileIsDecidedByItsContent()
    {
        // A QuickTime file under a .dv name is read and stamped as QuickTime.
        const QString quickTime = dir.filePath("quicktime.dv");
        QFile::remove(quickTime);
        QVERIFY(QFile::copy(QStringLiteral(MOVIE_FIXTURES "/h264_aac.mov"), quickTime));
        EditableMovie movie;
        QVERIFY2(movie.Open(quickTime), qPrintable(movie.ErrorString()));
        QCOMPARE(Listing(movie), (QStringList{"ediv on 2 0", "nuos on 2 0"}));
        QVERIFY(movie.AddTextTrack("stamp", DefaultTextTrackProperties(movie.PictureSize())));
        QVERIFY2(movie.Save(), qPrintable(movie.ErrorString()));
        QVERIFY(DecodedText(quickTime, 2).contains("stamp"));

        const QString dv = dir.filePath("dv.mov");
        QFile::remove(dv);
        QVERIFY(QFile::copy(QStringLiteral(MOVIE_FIXTURES "/clip.dv"), dv));
        // The reverse case: a DV stream named .mov still opens as DV, with DV's 720 by 480 picture
        // and 1/6 s tracks.
        QVERIFY2(movie.Open(dv), qPrintable(movie.ErrorString()));
        QCOMPARE(movie.PictureSize(), QSize(720, 480));
        QCOMPARE(Listing(movie), (QStringList{"ediv on 0.167 0", "nuos on 0.167 0"}));
        // Copied, it is rewrapped into a movie that can be stamped.
        const QString copy = dir.filePath("dv-copy.mov");
        QString error;
        // CopyMovie rewraps the DV stream. The copy accepts a text track, giving 3 streams.
        QVERIFY2(CopyMovie(dv, copy, &error), qPrintable(error));
        QVERIFY(movie.Open(copy));
        QVERIFY(movie.AddTextTrack("stamp", DefaultTextTrackProperties(movie.PictureSize())));
        QVERIFY2(movie.Save(), qPrintable(movie.ErrorString()));
        QCOMPARE(StreamCount(copy), 3);

        // Nothing but a regular file is read: a FIFO would hang the opening.
        const QString fifo = dir.filePath("fifo.mov");
        // mkfifo returns 0 on success. Opening a FIFO for reading would block until a writer
        // appears, so Open and CopyMovie must refuse it before reading.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(!movie.Open(fifo));
        QVERIFY2(movie.ErrorString().contains("not a regular file"), qPrintable(movie.ErrorString()));
        QVERIFY(!CopyMovie(fifo, copy, &error));
        QVERIFY(error.contains("not a regular file"));
    }

    void readOnlyFileGivesAClearError()
    {
        const QString path = Copy(dir, "h264_aac.mov");
        const QByteArray before = ReadAll(path);
        // ReadOnlyPath makes the copy read-only while it is alive. When this cannot be made to
        // hold for the current user, the test is skipped rather than run with a writable file.
        const ReadOnlyPath readOnly(path);
        if (!readOnly.Holds())
            QSKIP("this user can write into read-only files and cannot make them immutable");
        EditableMovie movie;
        QVERIFY(movie.Open(path));
        QVERIFY(movie.AddTextTrack("x", DefaultTextTrackProperties(movie.PictureSize())));
        // The edit is accepted in memory. Only the save hits the read-only file and fails, with a
        // message that says so and with the file unchanged.
        QVERIFY(!movie.Save());
        QVERIFY2(movie.ErrorString().contains("read-only"), qPrintable(movie.ErrorString()));
        QCOMPARE(ReadAll(path), before);
    }

    // Another program wrote to the movie after we read its header: our
    // header's offsets no longer describe the file, so nothing is written.
    void aFileChangedSinceItWasOpenedIsNotSaved()
    {
        const QString path = Copy(dir, "h264_aac.mov");
        EditableMovie movie;
        QVERIFY(movie.Open(path));
        QVERIFY(movie.AddTextTrack("x", DefaultTextTrackProperties(movie.PictureSize())));
        // A 16-byte 'skip' box appended after Open changes the file's size and end. The saved
        // header offsets no longer match, so the save must refuse and leave these bytes as they
        // are.
        const QByteArray changed = ReadAll(path) + QByteArray("\0\0\0\x10skip\0\0\0\0\0\0\0\0", 16);
        WriteAll(path, changed);
        QVERIFY(!movie.Save());
        QVERIFY2(movie.ErrorString().contains("changed by another program"), qPrintable(movie.ErrorString()));
        QCOMPARE(ReadAll(path), changed);
    }

    // Another program changes the header our last save wrote, keeping its
    // size: the next save of the movie still open is refused.
    void aHeaderChangedSinceTheLastSaveIsNotSavedOver()
    {
        const QString path = Copy(dir, "h264_aac.mov");
        EditableMovie movie;
        QVERIFY(movie.Open(path));
        QVERIFY(movie.AddTextTrack("one", DefaultTextTrackProperties(movie.PictureSize())));
        QVERIFY(movie.Save());
        QByteArray changed = ReadAll(path);
        // The first save appended a new header after the old one. The font name after the last
        // "moov" is in that new header, and changing one letter keeps its size the same.
        const qsizetype font = changed.lastIndexOf("Helvetica");
        QVERIFY(font > changed.lastIndexOf("moov"));
        changed.replace(font, 9, "Helvetico");
        WriteAll(path, changed);
        QVERIFY(movie.AddTextTrack("two", DefaultTextTrackProperties(movie.PictureSize())));
        // Only content changed, not size, yet the save still notices that its last header was
        // altered and refuses.
        QVERIFY(!movie.Save());
        QVERIFY2(movie.ErrorString().contains("changed by another program"), qPrintable(movie.ErrorString()));
        QCOMPARE(ReadAll(path), changed);
    }

    // Another program fills the free space a save is to write its header
    // into: once the movie is open, or while the save gets ready. The save
    // is refused and leaves the file as that program made it.
    void anotherProgramsChangeToFreeSpaceIsNotOverwritten_data()
    {
        QTest::addColumn<bool>("duringTheSave");
        QTest::addColumn<bool>("wholeBox"); // the box becomes XMP, or only its last bytes change
        QTest::newRow("free box made XMP after opening") << false << true;
        QTest::newRow("free box made XMP during the save") << true << true;
        QTest::newRow("bytes inside free space changed during the save") << true << false;
    }

    void anotherProgramsChangeToFreeSpaceIsNotOverwritten()
    {
        QFETCH(bool, duringTheSave);
        QFETCH(bool, wholeBox);
        const QString path = Copy(dir, "padded_faststart.mov");
        QByteArray changed = ReadAll(path);
        // The free box's offset is its type name minus the 4-byte size field. Its size must exceed
        // 10000 so that the new header can be written into it.
        const qint64 free = changed.indexOf("free") - 4;
        const quint32 size = qFromBigEndian<quint32>(changed.constData() + free);
        QVERIFY(size > 10'000);
        // Either the whole free box is replaced by an XMP box of the same size, or only its last
        // 64 bytes change, which is where the new header would be written.
        if (wholeBox)
            changed.replace(free, size, XmpBox(size));
        else // where the new header goes, at the far end of the free box
            changed.replace(free + size - 64, 64, QByteArray("written by another program").leftJustified(64, ' '));
        EditableMovie movie;
        QVERIFY(movie.Open(path));
        QVERIFY(movie.AddTextTrack("x", DefaultTextTrackProperties(movie.PictureSize())));
        if (duringTheSave) {
            // OvertakenWriter writes the changed bytes just before the save locks the file. The
            // other row writes them before Save is called.
            OvertakenWriter writer(path, [&] { WriteAll(path, changed); });
            QVERIFY(!movie.Save(writer));
        } else {
            WriteAll(path, changed);
            QVERIFY(!movie.Save());
        }
        QVERIFY2(movie.ErrorString().contains("changed by another program")
                     && movie.ErrorString().contains("the file was left as that program made it"),
                 qPrintable(movie.ErrorString()));
        // A refused save must leave exactly the other program's bytes, including the replaced free
        // space.
        QCOMPARE(ReadAll(path), changed);
    }

    // One byte another program changed after the movie was opened, in free
    // space the save writes into: right after a front header, deep in the
    // room after it, or in a header that earlier saves retired.
    void aByteChangedSinceOpeningInFreeSpaceIsNotWrittenOver_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("saves"); // made before the movie is opened
        QTest::addColumn<double>("depth"); // where in the free box: 0 its first byte, 1 its last
        QTest::newRow("right after the header of a padded .mp4") << "padded_faststart.mp4" << 0 << 0.0;
        QTest::newRow("deep in free space") << "padded_faststart.mp4" << 0 << 0.9;
        QTest::newRow("deep in free space a save left as it was") << "padded_faststart.mp4" << 1 << 0.6;
        QTest::newRow("at the start of free space a save left as it was") << "padded_faststart.mp4" << 1 << 0.0;
        QTest::newRow("in a header retired by two saves") << "h264_aac.mov" << 2 << 0.5;
    }

    void aByteChangedSinceOpeningInFreeSpaceIsNotWrittenOver()
    {
        QFETCH(QString, fixture);
        QFETCH(int, saves);
        QFETCH(double, depth);
        // The first save adds a text track, the others restyle it.
        const auto edit = [](EditableMovie &movie, int save) {
            if (save == 0)
                return movie.AddTextTrack("stamp", DefaultTextTrackProperties(movie.PictureSize()));
            TextTrackProperties style = *movie.TextProperties(movie.TrackCount());
            style.textSize = quint16(20 + save);
            return movie.SetTextProperties(movie.TrackCount(), style);
        };
        const QString path = Copy(dir, fixture);
        EditableMovie movie;
        QVERIFY(movie.Open(path));
        // Earlier saves retire headers into free space, which some rows then aim at.
        for (int save = 0; save < saves; ++save)
            QVERIFY(edit(movie, save) && movie.Save());
        // The free box the save writes into, from a save of a copy.
        const QByteArray before = ReadAll(path);
        // Saving a copy of the same bytes with the same edit shows which free box this save will
        // write into, without touching the real file.
        const QString copy = dir.filePath("copy-" + fixture);
        WriteAll(copy, before);
        EditableMovie copied;
        QVERIFY(copied.Open(copy) && edit(copied, saves) && copied.Save());
        const QByteArray saved = ReadAll(copy);
        qint64 free = 0;
        quint32 size = 0;
        // Walks the top-level boxes by their 32-bit sizes. It stops at the first free box whose
        // payload differs in the copy's save, which is the box the save writes into.
        for (qint64 offset = 0; offset < before.size() && !size;) {
            const quint32 box = qFromBigEndian<quint32>(before.constData() + offset);
            if (before.mid(offset + 4, 4) == "free" && saved.mid(offset + 8, box - 8) != before.mid(offset + 8, box - 8))
                std::tie(free, size) = std::pair(offset, box);
            offset += box;
        }
        // A box of over 100 bytes leaves room for the depths used below.
        QVERIFY(size > 100);

        QVERIFY(movie.Open(path) && edit(movie, saves));
        QByteArray changed = before;
        // The payload starts 8 bytes after the box start. depth 0 picks its first byte and depth 1
        // picks free + size - 1, the box's last byte. With size 1000 and depth 0.5 the byte is
        // free + 8 + 495.
        const qint64 at = free + 8 + qint64(depth * (size - 9));
        // XOR with 0x5a changes some bits of the byte, so the file differs from what the save
        // expects in that one place.
        changed[at] = char(changed[at] ^ 0x5a);
        WriteAll(path, changed);
        QVERIFY(!movie.Save());
        QVERIFY2(movie.ErrorString().contains("changed by another program")
                     && movie.ErrorString().contains("the file was left as that program made it"),
                 qPrintable(movie.ErrorString()));
        QCOMPARE(ReadAll(path), changed);
    }

    // Two saves of one movie at the same moment, as two windows or two
    // batch runs over one folder make them: each ends saved with its own
    // track whole, or refused with the file as the other left it.
    void twoSavesAtOnceNeverLoseATrack_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("header at the end") << "h264_aac.mov";
        QTest::newRow("room after the header") << "padded_faststart.mov";
    }

    void twoSavesAtOnceNeverLoseATrack()
    {
        QFETCH(QString, fixture);
        // Twenty rounds on fresh copies give the two threads many chances to interleave
        // differently.
        for (int round = 0; round < 20; ++round) {
            const QString path = Copy(dir, fixture);
            const QStringList texts{QStringLiteral("left %1").arg(round), QStringLiteral("right %1").arg(round)};
            EditableMovie movies[2];
            for (int i = 0; i < 2; ++i)
                QVERIFY(movies[i].Open(path)
                        && movies[i].AddTextTrack(texts[i], DefaultTextTrackProperties(movies[i].PictureSize())));
            // Each movie already counts its added track, so subtracting 1 gives the fixture's own
            // track count. Added tracks are numbered from this count plus 1.
            const int before = movies[0].TrackCount() - 1;
            bool saved[2] = {false, false};
            // Both threads wait at the latch until the other arrives, so the two saves start as
            // close together as possible.
            std::latch start(2);
            std::thread threads[2];
            for (int i = 0; i < 2; ++i)
                threads[i] = std::thread([&, i] {
                    start.arrive_and_wait();
                    saved[i] = movies[i].Save();
                });
            for (std::thread &thread : threads)
                thread.join();

            EditableMovie after;
            QVERIFY2(after.Open(path), qPrintable(after.ErrorString()));
            QStringList kept;
            // Reads the text of each track added after the fixture's own, then sorts them to
            // compare with the saves that succeeded.
            for (int number = before + 1; number <= after.TrackCount(); ++number)
                kept << after.TextProperties(number)->text;
            QStringList expected;
            for (int i = 0; i < 2; ++i) {
                if (saved[i])
                    expected << texts[i];
                else
                    QVERIFY2(movies[i].ErrorString().contains("another program")
                                 && (movies[i].ErrorString().contains("the file was not changed")
                                     || movies[i].ErrorString().contains("left as that program made it")),
                             qPrintable(movies[i].ErrorString()));
            }
            // At least one of the two saves must succeed. A sorted list also allows both tracks
            // when both saves did.
            QVERIFY(!expected.isEmpty());
            kept.sort();
            QCOMPARE(kept, expected);
            if (round > 0)
                continue;
            // Outside readers read the kept track whole.
            QVERIFY(DecodedText(path, before).trimmed().endsWith("\n" + expected.front()));
            QCOMPARE(ReadWarnings(path), QString());
        }
    }

    // A save that another save of the file keeps out, or a program that
    // holds the file to read it, waits for it a moment, then gives up and
    // changes nothing.
    void aSaveKeptOutByAnotherIsRefused_data()
    {
        QTest::addColumn<bool>("reading");
        QTest::addColumn<QString>("reason");
        QTest::newRow("another save") << false << "it is being saved by another program; the file was not changed.";
        QTest::newRow("a program reading it") << true << "another program is using it; the file was not changed.";
    }

    void aSaveKeptOutByAnotherIsRefused()
    {
        QFETCH(bool, reading);
        QFETCH(QString, reason);
        const QString path = Copy(dir, "h264_aac.mov");
        const QByteArray original = ReadAll(path);
        EditableMovie movie;
        QVERIFY(movie.Open(path));
        QVERIFY(movie.AddTextTrack("x", DefaultTextTrackProperties(movie.PictureSize())));
        DiskMovieFileWriter other(path);
        // The file is opened read-only in both rows and closed after the refused save.
        const int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        // The zeroed struct gives l_start 0 and l_len 0, so a read lock covers the whole file.
        struct flock shared{};
        shared.l_type = F_RDLCK;
        shared.l_whence = SEEK_SET;
        if (reading)
            QCOMPARE(::fcntl(reader, F_OFD_SETLK, &shared), 0);
        else
            other.Lock();
        // The save waits a moment, then gives up. The error ends with the reason matching the kind
        // of holder, and nothing is written.
        QVERIFY(!movie.Save());
        QVERIFY2(movie.ErrorString().endsWith(reason), qPrintable(movie.ErrorString()));
        QCOMPARE(ReadAll(path), original);
        // Once the other program lets go, the file is saved.
        ::close(reader);
        other.Unlock();
        // With both the lock and the descriptor released, the same pending edit saves, giving 3
        // streams.
        QVERIFY2(movie.Save(), qPrintable(movie.ErrorString()));
        QCOMPARE(StreamCount(path), 3);
    }

    // Where the file system keeps no locks, another program may write over
    // a save as it ends: the save is not said to be done, and the file is
    // left as that program made it.
    void aSaveWrittenOverAsItEndsIsNotSaid_data()
    {
        QTest::addColumn<QByteArray>("over");   // written over the end of the new header
        QTest::addColumn<QByteArray>("after");  // appended
        QTest::addColumn<bool>("saved");
        // With empty over and after, the callback rewrites the file unchanged and the save
        // succeeds.
        QTest::newRow("no other program") << QByteArray() << QByteArray() << true;
        QTest::newRow("its header written over") << QByteArray("written by another program") << QByteArray() << false;
        QTest::newRow("bytes put after it") << QByteArray() << QByteArray("\0\0\0\x10skip\0\0\0\0\0\0\0\0", 16) << false;
    }

    void aSaveWrittenOverAsItEndsIsNotSaid()
    {
        QFETCH(QByteArray, over);
        QFETCH(QByteArray, after);
        QFETCH(bool, saved);
        const QString path = Copy(dir, "h264_aac.mov");
        EditableMovie movie;
        QVERIFY(movie.Open(path));
        QVERIFY(movie.AddTextTrack("x", DefaultTextTrackProperties(movie.PictureSize())));
        QByteArray made;
        // The samples and the header appended, then the old header retired:
        // two flushes.
        UnlockedWriter writer(path, 2, [&] {
            made = ReadAll(path);
            made.replace(made.size() - over.size(), over.size(), over);
            made += after;
            WriteAll(path, made);
        });
        QCOMPARE(movie.Save(writer), saved);
        // The file must hold exactly what the callback made, whether or not the save was said to
        // succeed.
        QCOMPARE(ReadAll(path), made);
        if (saved) {
            QCOMPARE(StreamCount(path), 3);
            return;
        }
        QVERIFY2(movie.ErrorString().contains("another program changed it during the save")
                     && movie.ErrorString().contains("the file was left as that program made it"),
                 qPrintable(movie.ErrorString()));
    }

    void damagedFilesAreRefusedClearly()
    {
        const QByteArray good = ReadAll(QStringLiteral(MOVIE_FIXTURES "/mpeg4_faststart.mp4"));
        const QString path = dir.filePath("damaged.mp4");
        // Cut inside the header, at the start of the media and inside it.
        for (qsizetype cut : {qsizetype(0), qsizetype(7), qsizetype(40), qsizetype(300), good.size() / 2}) {
            WriteAll(path, good.left(cut));
            EditableMovie movie;
            const bool opened = movie.Open(path);
            // Some cuts leave the header whole. Those files open and list, but an edit is refused
            // as incomplete, and the file keeps its cut bytes.
            if (opened) {
                // A header that is whole still lists, but nothing is written.
                QVERIFY(!movie.AddTextTrack("x", DefaultTextTrackProperties(movie.PictureSize())));
                QVERIFY(movie.ErrorString().contains("incomplete"));
            }
            QVERIFY(!movie.ErrorString().isEmpty());
            QCOMPARE(ReadAll(path), good.left(cut));
        }
        // Random bytes, and boxes whose sizes claim far too much.
        QRandomGenerator random(7);
        for (int round = 0; round < 20; ++round) {
            QByteArray noise(4096, Qt::Uninitialized);
            // Fills the 4096 bytes as 1024 random 32-bit words.
            random.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
            if (round % 2)
                noise.replace(4, 4, "moov");
            WriteAll(path, noise);
            EditableMovie movie;
            QVERIFY(!movie.Open(path));
            QVERIFY(movie.ErrorString().startsWith("\"damaged.mp4\" cannot be opened: "));
        }
    }
};

QTEST_GUILESS_MAIN(TestEditableMovie)
#include "tst_EditableMovie.moc"

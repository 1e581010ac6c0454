/*
 * Stamps text tracks onto QuickTime and MPEG-4-family fixtures and checks the result three ways:
 * ffmpeg's packet MD5s show the existing streams are untouched, ffmpeg's ASS output and mediainfo
 * show how other readers see the style, and EditableMovie reads the properties back. MPEG-4-family
 * files get 3GPP timed text (tx3g), QuickTime files keep QuickTime text, and restyling a track
 * keeps the layout its sample description already has. The helpers run ffmpeg, parse the first ASS
 * style, format ASS colours and read a track's first sample description straight from the file.
 */
#include "MovieFixtures.h"

#include "platform/movie/EditableMovie.h"
#include "platform/movie/FileMovieSource.h"
#include "platform/movie/FourCC.h"
#include "platform/movie/MovieReader.h"
#include "platform/movie/TextMedia.h"

#include <QHash>
#include <QTest>

using namespace MovieFixtures;

Q_DECLARE_METATYPE(Rgb16)

namespace {

// The subtitle stream as ffmpeg's decoder turns it into ASS.
QString Ass(const QString &path, int stream)
{
    // "-map 0:N" picks stream N of the only input, and "-" sends the ASS text to standard output,
    // which Run returns in out.
    return Run("ffmpeg", {"-nostdin", "-v", "error", "-i", path, "-map", QStringLiteral("0:%1").arg(stream), "-c:s",
                          "ass", "-f", "ass", "-"})
        .out;
}

// The fields of the ASS style line, by the names of its format line.
QHash<QString, QString> AssStyle(const QString &ass)
{
    QStringList names;
    QHash<QString, QString> style;
    for (const QString &line : ass.split('\n')) {
        // Only the first Format line names the style fields; a later Format line, such as the one
        // for events, lists other fields and is ignored.
        if (line.startsWith("Format:") && names.isEmpty())
            names = line.mid(7).split(',');
        else if (line.startsWith("Style:")) {
            const QStringList values = line.mid(6).split(',');
            // Names and values are paired up to the shorter list. If there are several Style
            // lines, later ones overwrite earlier fields.
            for (qsizetype i = 0; i < names.size() && i < values.size(); ++i)
                style[names[i].trimmed()] = values[i].trimmed();
        }
    }
    return style;
}

// An ASS colour: alpha (0 opaque), blue, green, red, as ffmpeg prints it.
QString AssColour(uint8_t alpha, const Rgb16 &colour)
{
    // The alpha is inverted, so a textAlpha of 191 gives a top byte of 255 - 191 = 64 (0x40), and
    // 255 gives 0.
    const uint32_t value = uint32_t(255 - alpha) << 24 | uint32_t(To8Bit(colour.blue)) << 16
        | uint32_t(To8Bit(colour.green)) << 8 | To8Bit(colour.red);
    // QString::number drops leading zeros, so an opaque pure green prints as &Hff00, as the
    // restyle test expects.
    return "&H" + QString::number(value, 16);
}

// One MD5 per stream, from stream 0 up to streams - 1, used to show a save left those streams'
// packets alone.
QStringList Packets(const QString &path, int streams)
{
    QStringList md5s;
    for (int stream = 0; stream < streams; ++stream)
        md5s << StreamMd5(path, stream);
    return md5s;
}

// The first sample description of a track, as the file holds it.
Box Description(const QString &path, int track)
{
    FileMovieSource source(path);
    const MovieDocument document = ReadMovieDocument(source);
    // The result is dereferenced, so the track must have this path down to its stsd box.
    return *document.Trak(track).Find({FourCC("mdia"), FourCC("minf"), FourCC("stbl"), FourCC("stsd")});
}

// A watermark on a 64 x 48 movie: a 64 x 16 box at `top`, right-justified
// 30-point text, every colour exact in 8 bits.
TextTrackProperties Watermark(double top)
{
    // Starting from the defaults for a 64 x 48 picture, so fields not set here keep their default
    // values.
    TextTrackProperties p = DefaultTextTrackProperties({64, 48});
    p.fontName = "DejaVu Sans";
    p.textSize = 30;
    p.justification = TextJustification::Right;
    p.foreground = {13107, 52428, 65535};
    p.background = {65535, 65535, 0};
    p.highlight = {257, 514, 771};
    p.dropShadow = true;
    p.shadowOffsetX = 4;
    p.shadowOffsetY = 5;
    p.shadowOpacity = 200;
    p.width = 64;
    p.height = 16;
    p.layer = -2;
    // With a height of 16, a top of 32 puts the box at the movie's bottom edge (32 + 16 = 48),
    // while a top of 0 puts it at the top.
    p.matrix = TrackMatrix::Translation(0, top);
    return p;
}

}

class TestTimedText : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void mpeg4FamilyStampsAreTimedTextOtherPlayersShow_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<double>("top");
        QTest::addColumn<int>("transferCode");
        QTest::addColumn<int>("transparency");
        QTest::addColumn<bool>("keyed");
        QTest::addColumn<uint8_t>("textAlpha");
        QTest::addColumn<uint8_t>("backgroundAlpha");
        QTest::addColumn<QString>("assAlignment"); // bottom right 3, top right 9
        // In each row, the two alphas are what the transfer code and transparency should come to
        // in ASS. A top of 32 or 30 places the box low, giving alignment 3, and a top of 0 or 2
        // places it high, giving 9.
        QTest::addColumn<bool>("shadow");

        // Modes other than the blends draw opaque; transparency is alpha.
        QTest::newRow("MPEG-4, copy mode") << "grey.mp4" << 32.0 << 2 << 40 << false << uint8_t(255) << uint8_t(255)
                                           << "3" << true;
        QTest::newRow("M4V, blend, keyed") << "grey.m4v" << 0.0 << 3 << 25 << true << uint8_t(191) << uint8_t(0)
                                           << "9" << false;
        QTest::newRow("3GPP, straight alpha blend") << "grey.3gp" << 30.0 << 8 << 50 << false << uint8_t(127)
                                                    << uint8_t(127) << "3" << true;
        QTest::newRow("3GPP2, transparent mode") << "grey.3g2" << 2.0 << 4 << 0 << false << uint8_t(255)
                                                 << uint8_t(0) << "9" << false;
        QTest::newRow("MPEG-4 branded as sound") << "grey_sound_brand.mp4" << 32.0 << 2 << 40 << false
                                                 << uint8_t(255) << uint8_t(255) << "3" << true;
    }

    void mpeg4FamilyStampsAreTimedTextOtherPlayersShow()
    {
        QFETCH(QString, fixture);
        QFETCH(double, top);
        QFETCH(int, transferCode);
        QFETCH(int, transparency);
        QFETCH(bool, keyed);
        QFETCH(uint8_t, textAlpha);
        QFETCH(uint8_t, backgroundAlpha);
        QFETCH(QString, assAlignment);
        QFETCH(bool, shadow);
        const QString path = Copy(dir, fixture);
        // The MD5s of the two existing streams, taken before stamping, to compare with the same
        // streams after the save.
        const QStringList packets = Packets(path, 2);

        EditableMovie movie;
        QVERIFY(movie.Open(path));
        TextTrackProperties style = Watermark(top);
        style.graphicsMode = GraphicsModeForTransferCode(transferCode);
        style.opColor = OpColorForTransparency(transparency);
        style.keyed = keyed;
        style.dropShadow = shadow;
        // Anti-aliasing is asked for here, but it is not expected back when the track is read.
        style.antiAlias = true;
        QVERIFY2(movie.AddTextTrack("Mark", style), qPrintable(movie.ErrorString()));
        QVERIFY2(movie.Save(), qPrintable(movie.ErrorString()));

        // ffmpeg sees the new track as stream 2, after the fixture's two streams.
        QCOMPARE(StreamFields(path, 2, "codec_tag_string"), QString("tx3g"));
        QCOMPARE(Packets(path, 2), packets);
        QCOMPARE(ReadWarnings(path), QString());
        const QString ass = Ass(path, 2);
        QVERIFY2(ass.contains(",Mark"), qPrintable(ass));
        const auto assStyle = AssStyle(ass);
        QCOMPARE(assStyle["Fontname"], QString("DejaVu Sans"));
        QCOMPARE(assStyle["Fontsize"], QString("30"));
        QCOMPARE(assStyle["PrimaryColour"], AssColour(textAlpha, style.foreground));
        QCOMPARE(assStyle["BackColour"], AssColour(backgroundAlpha, style.background));
        QCOMPARE(assStyle["Alignment"], assAlignment);
        const QString info =
            Run("mediainfo", {"--Inform=Text;%Format%|%Forced%|%Duration%|%Language%|%Title%", path}).out.trimmed();
        // The format, forced flag, duration, language and title fields in that order; language and
        // title are expected empty.
        QCOMPARE(info, QString("Timed Text|Yes|2000||"));
        // Its display flags hold only what 3GPP text defines: shown unasked.
        const QString details = Run("mediainfo", {"--Details=1", path}).out;
        QVERIFY2(details.contains(QRegularExpression("displayFlags:\\s+3221225472 \\(0xC0000000\\)")), qPrintable(details));

        // The track lists as text and reads back as written, with what 3GPP
        // text cannot hold mapped to what it shows.
        EditableMovie saved;
        QVERIFY(saved.Open(path));
        QCOMPARE(saved.Track(3).mediaType, QString("txet"));
        QVERIFY(saved.Track(3).isText);
        QCOMPARE(saved.Track(3).layer, -2);
        const auto read = saved.TextProperties(3);
        QVERIFY2(read, qPrintable(saved.ErrorString()));
        QCOMPARE(read->text, QString("Mark"));
        QCOMPARE(read->fontName, style.fontName);
        QCOMPARE(read->textSize, style.textSize);
        QCOMPARE(read->justification, style.justification);
        // Where ASS shows the box at the bottom (alignment 3), vertical justification reads back
        // as -1; at the top it reads back as 0.
        QCOMPARE(read->verticalJustification, int8_t(assAlignment == "3" ? -1 : 0));
        QCOMPARE(read->foreground, style.foreground);
        QCOMPARE(read->background, style.background);
        QCOMPARE(read->highlight, style.highlight);
        // Keyed reads back true exactly where the background alpha is 0, so the transparent-mode
        // row reads back as keyed even though it was written unkeyed.
        QCOMPARE(read->keyed, backgroundAlpha == 0);
        // The shadow lives in the sample, which holds it only when it is on.
        QCOMPARE(read->dropShadow, shadow);
        QVERIFY(!read->antiAlias);
        if (shadow) {
            QCOMPARE(read->shadowOffsetX, style.shadowOffsetX);
            QCOMPARE(read->shadowOffsetY, style.shadowOffsetY);
            QCOMPARE(read->shadowOpacity, style.shadowOpacity);
        }
        QCOMPARE(read->matrix, style.matrix);
        QCOMPARE(read->width, style.width);
        QCOMPARE(read->height, style.height);
        // A blend graphics mode is read back only for partly transparent text, and its opColor is
        // then a grey of that alpha widened to 16 bits.
        QCOMPARE(IsBlendMode(read->graphicsMode), textAlpha < 255);
        if (textAlpha < 255)
            QCOMPARE(read->opColor, (Rgb16{To16Bit(textAlpha), To16Bit(textAlpha), To16Bit(textAlpha)}));
    }

    void aTextSizeAboveWhatTimedTextHoldsIsCapped()
    {
        const QString path = Copy(dir, "grey.mp4");
        EditableMovie movie;
        QVERIFY(movie.Open(path));
        TextTrackProperties style = Watermark(0);
        style.textSize = 400;
        QVERIFY(movie.AddTextTrack("Big", style));
        QVERIFY(movie.Save());
        // The 400 asked for is capped to 255 both in what ffmpeg sees and in the open movie's own
        // properties.
        QCOMPARE(AssStyle(Ass(path, 2))["Fontsize"], QString("255"));
        QCOMPARE(movie.TextProperties(3)->textSize, uint16_t(255));
    }

    void quickTimeStampsKeepTheQuickTimeLayout()
    {
        const QString path = Copy(dir, "grey.mov");
        const QStringList packets = Packets(path, 2);
        EditableMovie movie;
        QVERIFY(movie.Open(path));
        QVERIFY(movie.AddTextTrack("Mark", Watermark(32)));
        QVERIFY(movie.Save());
        // Restyled, it stays QuickTime text.
        TextTrackProperties restyled = Watermark(32);
        restyled.textSize = 20;
        QVERIFY(movie.SetTextProperties(3, restyled));
        QVERIFY(movie.Save());

        // ffmpeg still sees the QuickTime text tag after both the stamp and the restyle.
        QCOMPARE(StreamFields(path, 2, "codec_tag_string"), QString("text"));
        QCOMPARE(Packets(path, 2), packets);
        const Box stsd = Description(path, 3);
        QCOMPARE(TextDescriptionLayout(stsd), std::optional(TextLayout::QuickTime));
        // The style record's start, height and ascent, where 3GPP readers
        // look for size and colour, are left zero.
        const auto reserved = std::span(stsd.payload).subspan(8 + 16 + 22, 8);
        QVERIFY(std::all_of(reserved.begin(), reserved.end(), [](uint8_t byte) { return byte == 0; }));
        const QString info = Run("mediainfo", {"--Details=1", path}).out;
        QVERIFY2(info.contains(QRegularExpression("Text name:\\s+DejaVu Sans")), qPrintable(info));
        QVERIFY(info.contains(QRegularExpression("Graphics mode:\\s+64 \\(0x0040\\)")));
        // The restyle's size of 20 is read back. A box at a top of 32 in QuickTime text reads back
        // with vertical justification 0, unlike the -1 the timed-text rows give for the same top.
        QCOMPARE(movie.TextProperties(3)->textSize, uint16_t(20));
        QCOMPARE(movie.TextProperties(3)->verticalJustification, int8_t(0));
    }

    // An MPEG-4 file holding QuickTime text, as earlier stamps left it: its
    // track stays QuickTime text when restyled, and a new one is timed text.
    void aRestyleKeepsTheLayoutTheTrackHas()
    {
        const QString mov = Copy(dir, "grey.mov");
        EditableMovie movie;
        QVERIFY(movie.Open(mov));
        QVERIFY(movie.AddTextTrack("Old", Watermark(0)));
        QVERIFY(movie.Save());
        QByteArray bytes = ReadAll(mov);
        // The ftyp box's type sits at offset 4 and its major brand at offset 8, so replacing those
        // four bytes makes the file claim MPEG-4.
        QCOMPARE(bytes.mid(4, 8), QByteArray("ftypqt  "));
        bytes.replace(8, 4, "isom");
        const QString mp4 = dir.filePath("relabelled.mp4");
        WriteAll(mp4, bytes);

        EditableMovie relabelled;
        QVERIFY(relabelled.Open(mp4));
        TextTrackProperties style = Watermark(0);
        style.foreground = {0, 0, 65535};
        // Track 3 is the QuickTime text track written above; track 4, added next, is new.
        QVERIFY(relabelled.SetTextProperties(3, style));
        QVERIFY(relabelled.AddTextTrack("New", Watermark(0)));
        QVERIFY2(relabelled.Save(), qPrintable(relabelled.ErrorString()));
        QCOMPARE(TextDescriptionLayout(Description(mp4, 3)), std::optional(TextLayout::QuickTime));
        // Stream 2 is track 3, still QuickTime text after the restyle, and stream 3 is the new
        // track, written as timed text because the file now claims MPEG-4.
        QCOMPARE(StreamFields(mp4, 2, "codec_tag_string"), QString("text"));
        QCOMPARE(StreamFields(mp4, 3, "codec_tag_string"), QString("tx3g"));
        QCOMPARE(relabelled.TextProperties(3)->foreground, style.foreground);
        QCOMPARE(relabelled.TextProperties(4)->text, QString("New"));
    }

    void textWrittenByFfmpegIsReadAndRestyledInItsLayout_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("tag");
        QTest::newRow("MPEG-4, tx3g") << "subtitled.mp4" << "tx3g";
        QTest::newRow("QuickTime, 3GPP layout under text") << "subtitled.mov" << "text";
    }

    void textWrittenByFfmpegIsReadAndRestyledInItsLayout()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, tag);
        const QString path = Copy(dir, fixture);
        const QString video = StreamMd5(path, 0);

        EditableMovie movie;
        QVERIFY(movie.Open(path));
        // Both fixtures hold their subtitles as track 2, which ffmpeg numbers as stream 1.
        QCOMPARE(movie.Track(2).mediaType, QString("txet"));
        QVERIFY(movie.Track(2).isText);
        const auto read = movie.TextProperties(2);
        QVERIFY2(read, qPrintable(movie.ErrorString()));
        QCOMPARE(read->text, QString("First line"));
        QCOMPARE(read->fontName, QString("DejaVu Sans"));
        QCOMPARE(read->textSize, uint16_t(26));
        QCOMPARE(read->justification, TextJustification::Centre);
        QCOMPARE(read->verticalJustification, int8_t(-1));
        QCOMPARE(read->foreground, (Rgb16{65535, 32896, 0}));
        QCOMPARE(read->background, (Rgb16{0, 0, 65535}));
        QVERIFY(!read->keyed);

        TextTrackProperties style = *read;
        style.text = QString(); // each sample keeps its text
        style.textSize = 40;
        style.fontName = "DejaVu Serif";
        style.justification = TextJustification::Left;
        style.foreground = {0, 65535, 0};
        style.background = {65535, 0, 65535};
        QVERIFY(movie.SetTextProperties(2, style));
        QVERIFY2(movie.Save(), qPrintable(movie.ErrorString()));

        // The codec tag each fixture had is kept, yet both descriptions are in the 3GPP layout,
        // including the one under a QuickTime text tag.
        QCOMPARE(StreamFields(path, 1, "codec_tag_string"), tag);
        QCOMPARE(TextDescriptionLayout(Description(path, 2)), std::optional(TextLayout::ThreeGpp));
        QCOMPARE(StreamMd5(path, 0), video);
        QCOMPARE(ReadWarnings(path), QString());
        const QString ass = Ass(path, 1);
        // Both samples keep their own text after the restyle, since the style's text was cleared.
        QVERIFY2(ass.contains(",First line") && ass.contains(",Second line"), qPrintable(ass));
        const auto assStyle = AssStyle(ass);
        QCOMPARE(assStyle["Fontname"], QString("DejaVu Serif"));
        QCOMPARE(assStyle["Fontsize"], QString("40"));
        QCOMPARE(assStyle["PrimaryColour"], QString("&Hff00"));
        QCOMPARE(assStyle["BackColour"], QString("&Hff00ff"));
        // The Left justification, with the bottom vertical justification read back above, gives
        // ASS alignment 1.
        QCOMPARE(assStyle["Alignment"], QString("1")); // bottom left

        EditableMovie saved;
        QVERIFY(saved.Open(path));
        QCOMPARE(saved.TextProperties(2)->foreground, style.foreground);
        QCOMPARE(saved.TextProperties(2)->textSize, uint16_t(40));
    }
};

QTEST_GUILESS_MAIN(TestTimedText)
#include "tst_TimedText.moc"

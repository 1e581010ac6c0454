/*
 * Runs the registered movie script items on copies of fixture movies, in the orders that a preview
 * and a batch run call them. One Viewer and one CompiledScriptRunner are shared by every test.
 * initTestCase registers the items once, and cleanup quits the viewer and clears its failures, so
 * each test starts with no windows and no failures left over. Tests check windows, track types and
 * the text track properties that are saved. Helpers built on ffmpeg check that the other streams
 * and the reader warnings stay as they were. Items report failures to the viewer, and the tests
 * collect them with TakeFailures.
 */
#include "../movie/MovieFixtures.h"
#include "platform/movie/EditableMovie.h"
#include "platform/scripts/CompiledScriptRunner.h"
#include "platform/scripts/Scripts.h"
#include "platform/viewer/MovieWindow.h"
#include "platform/viewer/Viewer.h"
#include "player/ScriptItems.h"
#include "player/ScriptReplies.h"
#include "tests/support/ReadOnlyPath.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

#include <optional>

#include <cmath>

using namespace MovieFixtures;

namespace {

// The text holds a non-ASCII letter, so the saved, read-back and decoded text checks also cover
// its encoding.
const QString kWatermark = QString::fromUtf8("Tambrelix d\u00e9mo");

// TextTrackSettings as Apply and the batch run send them, for track k.
QVariantList Settings(int k)
{
    // There are 23 fixed items, and the track number is placed ahead of them, as the first
    // argument.
    QVariantList settings;
    for (const char *item : {"DejaVu Sans", "0", "1", "2", "3", "255", "2", "15", "20", "65535", "65535", "0", "65535",
                             "0", "0", "0", "0", "65535", "18", "200", "40", "0", "2"})
        settings << QString(item);
    settings.prepend(QString::number(k));
    return settings;
}

QVariantList Track(int k)
{
    // Several items take a single argument naming the track.
    return {QString::number(k)};
}

// The matrix those settings give after "Flip H" and "Rotate Angle" 45.
TrackMatrix FlippedAndTurned()
{
    // The steps follow the batch run's order: translation, then the horizontal flip, then a 45
    // degree turn, using the 200 by 40 box size.
    TrackMatrix matrix = TrackMatrix::Translation(15, 20);
    matrix.FlipHorizontally(200, 40);
    matrix.Rotate(45, 200, 40);
    return matrix;
}

// The file stores 16.16 and 2.30 fixed-point numbers.
bool SameMatrix(const TrackMatrix &one, const TrackMatrix &other)
{
    // The six fields are compared within 1e-3, since fixed-point storage rounds them.
    const double fields[][2] = {{one.a, other.a}, {one.b, other.b}, {one.c, other.c},
                                {one.d, other.d}, {one.x, other.x}, {one.y, other.y}};
    for (const auto &pair : fields)
        if (std::abs(pair[0] - pair[1]) > 1e-3)
            return false;
    return true;
}

// One movie's turn of a batch run, in the run's order, with "Flip H" and
// "Rotate Angle" 45 checked. Returns the text track number it found.
int StampLikeTheBatchRun(const QString &path, const QString &text = kWatermark)
{
    // Closing all windows first means the movie is read again from its file, as in a fresh turn of
    // the run.
    QTCloseAll({});
    // The new text track takes the clipboard's text, as the checks of the saved text show.
    QGuiApplication::clipboard()->setText(text);
    QTTextCopy({path});
    // The new track is the last text track in the type list; for "video,sound,text" that is 3.
    const int k = LastTextTrack(QTTrackType({}));
    QTText(Settings(k));
    QTTextF1(Track(k));
    QTTextR3({QString::number(k), QString("45")});
    QTCloseSave({});
    return k;
}

// What ffmpeg says while reading every packet, without its object addresses.
QString Warnings(const QString &path)
{
    // Object addresses change between runs, so they are removed before warnings are compared.
    return ReadWarnings(path).remove(QRegularExpression(" @ 0x[0-9a-f]+"));
}

}

// The movie scripts on real movie files, in the orders the callers run them.
class TestMovieScripts : public QObject
{
    Q_OBJECT

    Viewer viewer;
    CompiledScriptRunner runner;
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        // The last argument is given a function that returns no colour for any input.
        RegisterScripts(runner, viewer, [](Rgb16) { return std::optional<Rgb16>(); });
        InstallScriptRunner(&runner);
    }

    void cleanup()
    {
        // Quitting closes every window and stops the viewer. Taking the failures keeps one test's
        // failures out of the next.
        QTQuit({});
        viewer.TakeFailures();
    }

    void previewSetThenApplyWithFlips()
    {
        const QString preview = Copy(dir, "h264_aac.mov");
        // The bytes are kept so the test can show that a closed preview leaves the file unchanged.
        const QByteArray before = ReadAll(preview);

        // Set.
        QGuiApplication::clipboard()->setText(kWatermark);
        QTTextCopy({preview});
        // The text track is added after the video and sound tracks, which makes it track 3.
        QCOMPARE(QTTrackType({}), QString("video,sound,text"));
        const int nthTrack = LastTextTrack(QTTrackType({}));
        QCOMPARE(nthTrack, 3);
        QCOMPARE(QTWinCount({}), QString("1"));

        // Apply, twice, with "Flip H" and "Rotate Angle" 45: the same picture each time.
        EditableMovie &movie = viewer.FrontWindow()->Movie();
        // Pressing Apply twice must give the same matrix, so the flip and the turn are applied to
        // the settings' matrix and not added to the last result.
        for (int press = 0; press < 2; ++press) {
            QTText(Settings(nthTrack));
            QTTextF1(Track(nthTrack));
            QTTextR3({QString::number(nthTrack), QString("45")});
            QVERIFY(SameMatrix(movie.TextProperties(3)->matrix, FlippedAndTurned()));
        }
        const TextTrackProperties styled = *movie.TextProperties(3);
        QCOMPARE(styled.text, kWatermark);
        QCOMPARE(styled.fontName, QString("DejaVu Sans"));
        QCOMPARE(styled.foreground, (Rgb16{65535, 0, 0}));
        QCOMPARE(styled.background, (Rgb16{0, 0, 65535}));
        QCOMPARE(styled.width, 200.0);

        // Track numbers that name no text track change nothing.
        QTText(Settings(1));
        QTText(Settings(0));
        QTTextF2(Track(2));
        QTTextR2(Track(7));
        QCOMPARE(*movie.TextProperties(3), styled);
        QCOMPARE(viewer.TakeFailures(), QStringList());

        // Close: nothing of the preview is saved.
        QTCloseAll({});
        QCOMPARE(QTWinCount({}), QString("0"));
        QCOMPARE(ReadAll(preview), before);
    }

    void textCopyTwiceKeepsOneWindow()
    {
        const QString path = Copy(dir, "h264_aac.mov");
        QTTextCopy({path});
        QTText(Settings(3));
        // Copying the same path again reuses its window but rereads the file, so the unsaved
        // styling is gone and the new track has the default matrix for a 64 by 48 picture.
        QTTextCopy({path});
        QCOMPARE(QTWinCount({}), QString("1"));
        // Read anew from its file, with one new text track.
        QCOMPARE(QTTrackType({}), QString("video,sound,text"));
        QVERIFY(SameMatrix(viewer.FrontWindow()->Movie().TextProperties(3)->matrix,
                           DefaultTextTrackProperties({64, 48}).matrix));
    }

    void eitherPathFormOpensTheMovie()
    {
        const QString plain = Copy(dir, "h264_aac.mov");
        const QString named = dir.filePath("my movie (1).mov");
        QVERIFY(QFile::rename(plain, named));
        // The shell path with its "\ " turned back by the caller.
        QTTextCopy({dir.filePath("my movie \\(1\\).mov")});
        QCOMPARE(QTWinCount({}), QString("1"));
        QTTextCopy({named});
        QCOMPARE(QTWinCount({}), QString("1"));
        QCOMPARE(viewer.TakeFailures(), QStringList());
    }

    void anotherMovieMakesTwoWindowsAndQuitClosesBoth()
    {
        QTTextCopy({Copy(dir, "h264_aac.mov")});
        QTTextCopy({Copy(dir, "clip.3gp")});
        QCOMPARE(QTWinCount({}), QString("2"));
        // The track types are those of the front window, the 3GPP movie, with its new text track.
        QCOMPARE(QTTrackType({}), QString("video,sound,text"));
        QTQuit({});
        QCOMPARE(QTWinCount({}), QString("0"));
        QVERIFY(!viewer.IsRunning());
        // Counting never starts the viewer.
        QTWinCount({});
        QVERIFY(!viewer.IsRunning());
    }

    // A closed movie's window, and the header it holds, go at once, without
    // waiting for the event loop that a batch run does not return to.
    void closedMoviesAreReleasedAtOnce()
    {
        // The count is of top-level MovieWindow widgets only, whether or not they are visible.
        const auto movieWindows = [] {
            int count = 0;
            for (QWidget *window : QApplication::topLevelWidgets())
                count += qobject_cast<MovieWindow *>(window) != nullptr;
            return count;
        };
        QTTextCopy({Copy(dir, "h264_aac.mov")});
        QPointer<MovieWindow> saved = viewer.FrontWindow();
        QTText(Settings(3));
        QTCloseSave({});
        // The QPointer is null as soon as the save returns, so the window is deleted at once and
        // not on a later pass of the event loop.
        QVERIFY(saved.isNull());
        QTTextCopy({Copy(dir, "clip.3gp")});
        QTTextCopy({Copy(dir, "mpeg4_faststart.mp4")});
        QCOMPARE(movieWindows(), 2);
        QTCloseAll({});
        QCOMPARE(movieWindows(), 0);
        QCOMPARE(viewer.TakeFailures(), QStringList());
    }

    void aBatchMovieIsStampedInPlace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("types");
        // QuickTime text keeps the transfer mode; 3GPP timed text draws
        // every mode but the blends opaque, and reads back as the default.
        QTest::addColumn<QString>("tag");
        QTest::addColumn<uint16_t>("mode");
        const uint16_t copy = GraphicsMode::SrcCopy;
        // Opaque is whatever graphicsMode a default TextTrackProperties holds; 3GPP text reads
        // back as that mode.
        const uint16_t opaque = TextTrackProperties().graphicsMode;
        QTest::newRow("QuickTime") << "h264_aac.mov" << "video,sound,text" << "text" << copy;
        QTest::newRow("MPEG-4, header first") << "mpeg4_faststart.mp4" << "video,sound,text" << "tx3g" << opaque;
        QTest::newRow("3GPP") << "clip.3gp" << "video,sound,text" << "tx3g" << opaque;
        QTest::newRow("chapters, a text track already") << "chapters.mov" << "video,text,text" << "text" << copy;
        QTest::newRow("time code") << "timecode.mov" << "video,timecode,text" << "text" << copy;
        QTest::newRow("sound only") << "song.mov" << "sound,text" << "text" << copy;
    }

    void aBatchMovieIsStampedInPlace()
    {
        QFETCH(QString, name);
        QFETCH(QString, types);
        QFETCH(QString, tag);
        QFETCH(uint16_t, mode);
        const QString path = Copy(dir, name);
        // Each stream's checksum is taken before stamping, to prove afterwards that the media
        // bytes are unchanged.
        const int streams = StreamCount(path);
        QStringList media;
        for (int stream = 0; stream < streams; ++stream)
            media << StreamMd5(path, stream);
        const QString warnings = Warnings(path);

        const int k = StampLikeTheBatchRun(path);
        // The new text track is appended after every stream the file already had, so its number is
        // one past the count.
        QCOMPARE(k, streams + 1);
        QCOMPARE(QTWinCount({}), QString("0"));
        QCOMPARE(viewer.TakeFailures(), QStringList());

        EditableMovie saved;
        QVERIFY(saved.Open(path));
        QCOMPARE(saved.TrackCount(), k);
        const std::optional<TextTrackProperties> stamped = saved.TextProperties(k);
        QVERIFY(stamped);
        QCOMPARE(stamped->text, kWatermark);
        QCOMPARE(stamped->fontName, QString("DejaVu Sans"));
        QCOMPARE(stamped->textSize, uint16_t(18));
        QCOMPARE(stamped->height, 40.0);
        QCOMPARE(stamped->justification, TextJustification::Centre);
        QCOMPARE(stamped->graphicsMode, mode);
        QVERIFY(SameMatrix(stamped->matrix, FlippedAndTurned()));

        // Outside readers agree, and the media is as it was.
        QCOMPARE(StreamFields(path, k - 1, "codec_type,codec_tag_string"), "subtitle," + tag);
        const QString decoded = DecodedText(path, k - 1);
        QVERIFY2(decoded.contains(kWatermark), qPrintable(decoded));
        for (int stream = 0; stream < streams; ++stream)
            QCOMPARE(StreamMd5(path, stream), media[stream]);
        QCOMPARE(Warnings(path), warnings);

        // The viewer reads it back the same way.
        QTTextCopy({path});
        // Opening the movie again with QTTextCopy adds one more text track to the types that were
        // saved.
        QCOMPARE(QTTrackType({}), types + ",text");
    }

    void stampingTwiceAddsTwoTracksAndStylesTheLast()
    {
        const QString path = Copy(dir, "h264_aac.mov");
        // A second stamp adds another track rather than restyling the first, and only the last
        // track gets the flip and the turn.
        QCOMPARE(StampLikeTheBatchRun(path, "first"), 3);
        QCOMPARE(StampLikeTheBatchRun(path, "second"), 4);
        EditableMovie saved;
        QVERIFY(saved.Open(path));
        QCOMPARE(saved.TextProperties(3)->text, QString("first"));
        QCOMPARE(saved.TextProperties(4)->text, QString("second"));
        QVERIFY(SameMatrix(saved.TextProperties(4)->matrix, FlippedAndTurned()));
        QCOMPARE(StreamCount(path), 4);
    }

    // The run goes on; the movie stays byte for byte as it was, and the
    // failure is there for the run to report.
    void aMovieThatCannotBeStampedIsLeftAsItWas_data()
    {
        // The DV and fragmented rows are refused for their kind of file; the other rows damage a
        // good movie, remove it, or make it read-only.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("damage");
        QTest::newRow("DV stream") << "clip.dv" << "";
        QTest::newRow("fragmented") << "fragmented.mp4" << "";
        QTest::newRow("truncated header") << "h264_aac.mov" << "truncate";
        QTest::newRow("not a movie") << "h264_aac.mov" << "text";
        QTest::newRow("missing") << "h264_aac.mov" << "remove";
        QTest::newRow("read-only") << "h264_aac.mov" << "read-only";
    }

    void aMovieThatCannotBeStampedIsLeftAsItWas()
    {
        QFETCH(QString, name);
        QFETCH(QString, damage);
        const QString path = Copy(dir, name);
        // Cutting the last 200 bytes damages the movie's structure while keeping the file readable
        // as bytes.
        if (damage == "truncate")
            WriteAll(path, ReadAll(path).left(ReadAll(path).size() - 200));
        if (damage == "text")
            WriteAll(path, "not a movie at all");
        if (damage == "remove")
            QFile::remove(path);
        std::optional<ReadOnlyPath> readOnly;
        // When the read-only state does not hold for this user, the row cannot show the refusal,
        // so it is skipped.
        if (damage == "read-only") {
            readOnly.emplace(path);
            if (!readOnly->Holds())
                QSKIP("this user can write into read-only files and cannot make them immutable");
        }
        const QByteArray before = ReadAll(path);

        // The run goes on after a failure, so the returned track number is not used here.
        StampLikeTheBatchRun(path);
        QCOMPARE(ReadAll(path), before);
        const QStringList failures = viewer.TakeFailures();
        // Exactly one failure is reported, and it names the file.
        QCOMPARE(failures.size(), 1);
        QVERIFY2(failures.first().contains(QFileInfo(path).fileName()), qPrintable(failures.first()));

        QTCloseAll({});
        QCOMPARE(QTWinCount({}), QString("0"));
        // Closing the windows afterwards must not write the file either.
        QCOMPARE(ReadAll(path), before);
    }

    void aSaveThatFailsLeavesTheFileAndTheWindow()
    {
        const QString path = Copy(dir, "h264_aac.mov");
        QTTextCopy({path});
        QTText(Settings(3));
        // Another program writes to the file while it is open.
        QFile file(path);
        // Appending changes the file after the movie was read, so the save must be refused.
        QVERIFY(file.open(QIODevice::Append));
        file.write("appended");
        file.close();
        const QByteArray before = ReadAll(path);

        QTCloseSave({});
        // The refused save leaves the appended bytes in place and keeps the window open.
        QCOMPARE(ReadAll(path), before);
        const QStringList failures = viewer.TakeFailures();
        QCOMPARE(failures.size(), 1);
        QVERIFY2(failures.first().contains("cannot be saved"), qPrintable(failures.first()));
        QCOMPARE(QTWinCount({}), QString("1"));
    }

    void aLayerSetIsReadBackFromTheFile()
    {
        const QString path = Copy(dir, "h264_aac.mov");
        const QString media = StreamMd5(path, 0);
        QTLayer({path});
        // A track that was never set reads as layer 0.
        QCOMPARE(QTLayer2(Track(1)), QString("0"));
        QTLayer1({QString("1"), QString("-3")});
        // The trailing space in "4 " is accepted, and the layer reads back as "4".
        QTLayer1({QString("2"), QString("4 ")});

        // Opening the path again shows the layers were saved to the file, not only kept in memory.
        QTLayer({path});
        QCOMPARE(QTLayer2(Track(1)), QString("-3"));
        QCOMPARE(QTLayer2(Track(2)), QString("4"));
        // The fixture has no track 3, and "x" is no number, so both read back as empty text.
        QCOMPARE(QTLayer2(Track(3)), QString());
        QCOMPARE(QTLayer2({QString("x")}), QString());
        EditableMovie saved;
        QVERIFY(saved.Open(path));
        QCOMPARE(saved.Track(1).layer, -3);
        // Setting layers leaves the video stream's bytes as they were.
        QCOMPARE(StreamMd5(path, 0), media);
        // The layer items open no window.
        QCOMPARE(QTWinCount({}), QString("0"));

        // After QTCloseAll2, no movie is held, so the layer reads back as empty.
        QTCloseAll2({});
        QCOMPARE(QTLayer2(Track(1)), QString());
        QCOMPARE(viewer.TakeFailures(), QStringList());
    }

    void aLayerThatCannotBeSetIsReported()
    {
        const QString path = Copy(dir, "clip.dv");
        const QByteArray before = ReadAll(path);
        QTLayer({path});
        // A DV file cannot take the layer: it stays 0, the file is unchanged, and exactly one
        // failure is reported.
        QTLayer1({QString("1"), QString("2")});
        QCOMPARE(QTLayer2(Track(1)), QString("0"));
        QCOMPARE(ReadAll(path), before);
        QCOMPARE(viewer.TakeFailures().size(), 1);
    }
};

QTEST_MAIN(TestMovieScripts)
#include "tst_MovieScripts.moc"

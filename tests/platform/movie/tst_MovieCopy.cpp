/*
 * Tests copying a movie over an older preview file and decoding single pictures from movies. Each
 * copy is checked against its source by track count, picture size, each track's media type and
 * ffmpeg's MD5 of every stream's packets, and must then take a text track and save. Failed copies
 * must leave the old target untouched, with no stray files. Picture decoding is checked for size,
 * for depending on the time asked, and for giving the same image twice.
 */
#include "MovieFixtures.h"

#include "platform/movie/EditableMovie.h"
#include "platform/movie/MovieCopier.h"
#include "platform/render/PictureDecoder.h"

#include <QDir>
#include <QTest>

#include <cerrno>
#include <cstring>

using namespace MovieFixtures;

class TestMovieCopy : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void copyHoldsEveryTrackAndCanBeStamped_data()
    {
        QTest::addColumn<QString>("fixture");
        // QuickTime and MPEG-4 sources are expected to come out byte for byte; DV and fragmented
        // sources are rewrapped, so only their streams are compared.
        QTest::addColumn<bool>("sameBytes");
        QTest::newRow("QuickTime") << "disabled_sound.mov" << true;
        QTest::newRow("MPEG-4") << "mpeg4_faststart.mp4" << true;
        QTest::newRow("DV, rewrapped") << "clip.dv" << false;
        QTest::newRow("fragmented, rewrapped") << "fragmented.mp4" << false;
    }

    void copyHoldsEveryTrackAndCanBeStamped()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, sameBytes);
        const QString source = QStringLiteral(MOVIE_FIXTURES "/") + fixture;
        QDir(dir.path()).mkpath("Preview");
        const QString target = dir.filePath("Preview/Preview.mov");
        // The target already exists, so the copy has to replace a file rather than create one.
        WriteAll(target, "an older preview");

        QString error;
        QVERIFY2(CopyMovie(source, target, &error), qPrintable(error));
        // Listing hidden files as well shows that no temporary file is left beside the preview.
        QCOMPARE(QDir(dir.filePath("Preview")).entryList(QDir::Files | QDir::Hidden), QStringList{"Preview.mov"});
        if (sameBytes)
            QCOMPARE(ReadAll(target), ReadAll(source));

        EditableMovie original;
        QVERIFY(original.Open(source));
        EditableMovie copy;
        QVERIFY2(copy.Open(target), qPrintable(copy.ErrorString()));
        QCOMPARE(copy.TrackCount(), original.TrackCount());
        QCOMPARE(copy.PictureSize(), original.PictureSize());
        // Track numbers count from 1 while ffmpeg stream indexes count from 0, hence the two
        // loops.
        for (int number = 1; number <= copy.TrackCount(); ++number)
            QCOMPARE(copy.Track(number).mediaType, original.Track(number).mediaType);
        for (int stream = 0; stream < copy.TrackCount(); ++stream)
            QCOMPARE(StreamMd5(target, stream), StreamMd5(source, stream));
        // Adding and saving a text track proves the copy is an editable movie, not just readable
        // bytes.
        QVERIFY2(copy.AddTextTrack("preview", DefaultTextTrackProperties(copy.PictureSize())),
                 qPrintable(copy.ErrorString()));
        QVERIFY(copy.Save());
    }

    void failedCopyLeavesTheTargetAlone()
    {
        const QString source = dir.filePath("not-a-movie.mov");
        WriteAll(source, QByteArray(5000, 'z'));
        const QString target = dir.filePath("Kept.mov");
        WriteAll(target, "the old preview");
        QString error;
        QVERIFY(!CopyMovie(source, target, &error));
        QVERIFY2(error.contains("not a QuickTime or MPEG-4 movie"), qPrintable(error));
        QCOMPARE(ReadAll(target), QByteArray("the old preview"));
        // The target's parent folder does not exist.
        QVERIFY(!CopyMovie(QStringLiteral(MOVIE_FIXTURES "/h264_aac.mov"), dir.filePath("missing/Preview.mov"), &error));
        QVERIFY(error.contains("cannot be created"));
        // A target that cannot be replaced: the system's reason is given.
        QDir(dir.path()).mkpath("Occupied.mov/inside");
        QVERIFY(!CopyMovie(QStringLiteral(MOVIE_FIXTURES "/h264_aac.mov"), dir.filePath("Occupied.mov"), &error));
        QVERIFY2(error.contains("cannot be put in place (" + QString::fromLocal8Bit(std::strerror(EISDIR)) + ")"),
                 qPrintable(error));
        // After the three failures, only the two files this test wrote remain: no partial or
        // temporary copy is left.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"Kept.mov", "not-a-movie.mov"}));
    }

    void picturesAreDecodedAtTheTimeAsked()
    {
        // The test pattern's moving square makes frames at 0 s and 1.5 s differ.
        const QString movie = QStringLiteral(MOVIE_FIXTURES "/h264_aac.mov");
        QString error;
        const QImage first = DecodePicture(movie, 0, &error);
        const QImage later = DecodePicture(movie, 1.5, &error);
        QCOMPARE(first.size(), QSize(64, 48));
        QCOMPARE(later.size(), QSize(64, 48));
        QVERIFY(first != later);
        // Decoding the same time again must give an identical image.
        QCOMPARE(DecodePicture(movie, 1.5, &error), later);
        QCOMPARE(DecodePicture(QStringLiteral(MOVIE_FIXTURES "/clip.dv"), 0.1, &error).size(), QSize(720, 480));

        // A sound-only movie gives a null image and says why.
        QVERIFY(DecodePicture(QStringLiteral(MOVIE_FIXTURES "/song.mov"), 0, &error).isNull());
        QVERIFY2(error.contains("has no picture"), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestMovieCopy)
#include "tst_MovieCopy.moc"

/*
 * Checks the movie-file helpers: extension parsing, the accepted extension list, duration text,
 * and which files open as listable movies or as movies with a length. Each test copies fixture
 * movies into one temporary folder under chosen names, so a file's name and its content can be
 * varied apart. OpenListableMovie must take a file only when its name has a movie extension and it
 * holds a picture. OpenMovieWithLength also takes sound-only movies, and on refusal it fills a
 * reason that starts with the quoted file name.
 */
#include "platform/moviefiles/MovieFiles.h"

#include "tests/platform/movie/MovieFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The one temporary folder is shared by every test slot, so copies made by earlier slots stay
// until the object is destroyed.
class TestMovieFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    // A copy of a fixture movie under another name.
    QString CopyAs(const QString &fixture, const QString &name)
    {
        const QString path = folder.filePath(name);
        // QFile::copy fails when the target exists, so the old copy is removed first; this lets
        // later rows reuse a name.
        QFile::remove(path);
        // The fixture's path comes from MovieFixtures::Copy, and that file is copied again under
        // the wanted name, which may be any extension or none.
        QFile::copy(MovieFixtures::Copy(folder, fixture), path);
        return path;
    }

private slots:
    void extensionIsTheTextAfterTheNamesLastPoint_data()
    {
        // Only the text after the last point of the file name counts, and its case is kept:
        // "clip.final.MP4" gives "MP4". A point in a folder name, a trailing point, or no point
        // gives empty text, while "/movies/.mov" still gives "mov".
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("extension");
        QTest::newRow("plain") << "/movies/clip.mov" << "mov";
        QTest::newRow("two points, case kept") << "/movies/clip.final.MP4" << "MP4";
        QTest::newRow("no point") << "/movies/clip" << "";
        QTest::newRow("ends in a point") << "/movies/clip." << "";
        QTest::newRow("name is only the extension") << "/movies/.mov" << "mov";
        QTest::newRow("point in a folder only") << "/movies.d/clip" << "";
        QTest::newRow("no file") << "" << "";
    }
    void extensionIsTheTextAfterTheNamesLastPoint()
    {
        QFETCH(QString, path);
        QFETCH(QString, extension);
        QCOMPARE(GetExtension(path), extension);
    }

    void eightMovieExtensionsIgnoringCase()
    {
        // The list is exactly these eight, in this order.
        QCOMPARE(MovieExtensions(), QStringList({"3gp", "3gpp", "3g2", "3gp2", "dv", "m4v", "mov", "mp4"}));
        // Matching ignores case, so "MOV", "Mov" and "3GP2" are all accepted.
        for (const QString extension : {"MOV", "Mov", "mp4", "3GP2", "Dv"})
            QVERIFY2(IsMovieExtension(extension), qPrintable(extension));
        // Near names such as "moov", "qt" and "dif", and the empty extension, are refused.
        for (const QString extension : {"moov", "qt", "mqv", "dif", "avi", ""})
            QVERIFY2(!IsMovieExtension(extension), qPrintable(extension));
    }

    void durationText_data()
    {
        // Seconds are cut down, not rounded: 59.99 gives 00:00:59 and 3599.99 gives 00:59:59. For
        // 37230: 10 hours is 36000, 20 minutes is 1200, and 30 seconds remain, so the text is
        // "10:20:30". From 86400 up, below zero, or not a number, the text is empty.
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0.0 << "00:00:00";
        QTest::newRow("5.4") << 5.4 << "00:00:05";
        QTest::newRow("59.6") << 59.6 << "00:00:59";
        QTest::newRow("59.99") << 59.99 << "00:00:59";
        QTest::newRow("60") << 60.0 << "00:01:00";
        QTest::newRow("61.5") << 61.5 << "00:01:01";
        QTest::newRow("75.8") << 75.8 << "00:01:15";
        QTest::newRow("3599.5") << 3599.5 << "00:59:59";
        QTest::newRow("3599.99") << 3599.99 << "00:59:59";
        QTest::newRow("3600") << 3600.0 << "01:00:00";
        QTest::newRow("3661") << 3661.0 << "01:01:01";
        QTest::newRow("37230") << 37230.0 << "10:20:30";
        QTest::newRow("86399.9") << 86399.9 << "23:59:59";
        QTest::newRow("86400") << 86400.0 << "";
        QTest::newRow("26 hours") << 26 * 3600.0 << "";
        QTest::newRow("negative") << -1.0 << "";
        QTest::newRow("not a number") << std::nan("") << "";
    }
    void durationText()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(FormatDuration(seconds), text);
    }

    void moviesWithAPictureAreListed_data()
    {
        // A file is read by its content and not by its name, so a DV file named ".mov" still
        // reports DV's 720 by 480.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("QuickTime") << "h264_aac.mov" << "h264_aac.mov" << 64 << 48;
        QTest::newRow("MPEG-4, upper-case extension") << "mpeg4_faststart.mp4" << "Clip.MP4" << 64 << 48;
        QTest::newRow("3GPP") << "clip.3gp" << "clip.3gp" << 64 << 48;
        QTest::newRow("DV") << "clip.dv" << "clip.dv" << 720 << 480;
        // The name must be a movie's; what the file holds decides how it is read.
        QTest::newRow("DV named .mov") << "clip.dv" << "dv.mov" << 720 << 480;
        QTest::newRow("QuickTime named .dv") << "h264_aac.mov" << "quicktime.dv" << 64 << 48;
    }
    void moviesWithAPictureAreListed()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(int, height);
        // CopyAs renames the file first, so the extension check sees the row's name and not the
        // fixture's.
        const std::optional<EditableMovie> movie = OpenListableMovie(CopyAs(fixture, name));
        QVERIFY(movie);
        QCOMPARE(movie->PictureSize(), QSize(width, height));
        // The duration bounds are kept loose on purpose; every fixture runs between a tenth of a
        // second and two and a half seconds.
        QVERIFY2(movie->Duration() > 0.1 && movie->Duration() < 2.5, qPrintable(QString::number(movie->Duration())));
    }

    // A track list takes a movie without a picture too; a file refused by
    // either check is refused with a reason that names it.
    void otherFilesArePassedOver_data()
    {
        // With hasTracksToList true, the file is refused only for having no picture. With false,
        // its extension is refused, even though its content would open.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("hasTracksToList");
        QTest::newRow("sound only") << "song.mov" << "song.mov" << true;
        QTest::newRow("sound with cover art") << "song.mp4" << "song.mp4" << true;
        QTest::newRow(".moov") << "h264_aac.mov" << "clip.moov" << false;
        QTest::newRow(".qt") << "h264_aac.mov" << "clip.qt" << false;
        QTest::newRow(".mqv") << "h264_aac.mov" << "clip.mqv" << false;
        QTest::newRow(".dif") << "clip.dv" << "clip.dif" << false;
        QTest::newRow("no extension") << "h264_aac.mov" << "clip" << false;
    }
    void otherFilesArePassedOver()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, name);
        QFETCH(bool, hasTracksToList);
        const QString path = CopyAs(fixture, name);
        // None of these rows may be listed as a movie with a picture.
        QVERIFY(!OpenListableMovie(path));
        QString why;
        QCOMPARE(bool(OpenMovieWithLength(path, &why)), hasTracksToList);
        // The reason is filled exactly when OpenMovieWithLength refuses the file.
        QCOMPARE(why.isEmpty(), hasTracksToList);
        // A refused file's reason must begin with its name in double quotes, as the user would see
        // it.
        QVERIFY2(hasTracksToList || why.startsWith('"' + name + '"'), qPrintable(why));
    }

    void damagedOrMissingFilesArePassedOver()
    {
        // A missing file and an empty path are both refused without a failure.
        QVERIFY(!OpenListableMovie(folder.filePath("gone.mov")));
        QVERIFY(!OpenListableMovie(QString()));
        const QString text = folder.filePath("notes.mp4");
        // A text file with a movie extension passes the name check, so it must be refused when it
        // is read.
        MovieFixtures::WriteAll(text, "not a movie at all\n");
        QVERIFY(!OpenListableMovie(text));
        QString why;
        QVERIFY(!OpenMovieWithLength(text, &why));
        QVERIFY2(why.startsWith("\"notes.mp4\" cannot be opened: "), qPrintable(why));
        const QString cut = CopyAs("mpeg4_faststart.mp4", "cut.mp4");
        // QFile::resize keeps only the first 200 bytes, which cuts off the rest of the movie's
        // structure.
        QFile::resize(cut, 200);
        QVERIFY(!OpenListableMovie(cut));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestMovieFiles)
#include "tst_MovieFiles.moc"

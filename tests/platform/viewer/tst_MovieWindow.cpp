/*
 * Drives MovieWindow through Viewer and directly, using fixture movies copied into a temporary
 * directory that cleanup empties after each test. Most tests open a movie with a new text track,
 * style that track with RedOnBlue's settings list and render a frame. They then find where colours
 * land with the colour tests and BoundsOf, and compare the window's MovieView image with that
 * frame. Others check saving and the failures Viewer collects, the window count as windows close,
 * and playback and scrubbing through the named button, slider and timer. The Pictures counters
 * show when the picture is opened or sought, and how often.
 */
#include "platform/render/PictureDecoder.h"
#include "platform/viewer/MovieView.h"
#include "tests/support/ImageBounds.h"
#include "platform/viewer/MovieWindow.h"
#include "platform/viewer/Viewer.h"
#include "tests/platform/movie/MovieFixtures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace {

// Thresholds rather than an exact colour, since a decoded picture is only near pure green.
bool IsGreen(const QColor &c)
{
    return c.green() > 200 && c.red() < 60 && c.blue() < 60;
}

bool IsRed(const QColor &c)
{
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

// Red block text on a blue 100 x 30 box at 10, `top`, left-justified.
QStringList RedOnBlue(int track, int top = 20)
{
    // The list is read by position: index 0 is the track, 8 and 9 are the box's left and top, and
    // 20 and 21 are its width and height. The rest stays fixed.
    return {QString::number(track), "DejaVu Sans", "0", "0", "0", "0", "0", "1", "10", QString::number(top),
            "65535", "65535", "0", "65535", "0", "0", "0", "0", "65535", "20", "100", "30", "0", "2"};
}

QList<QWidget *> MovieWindowsOnScreen()
{
    // Only visible top-level widgets named MovieWindow count, so closed or hidden windows are left
    // out.
    QList<QWidget *> found;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "MovieWindow" && widget->isVisible())
            found << widget;
    return found;
}

}

class TestMovieWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    // Removes the copied fixtures after each test function and each data row, so every run copies
    // its fixture afresh and saved changes never carry over. The directory itself stays for the
    // whole run.
    void cleanup()
    {
        for (const QString &name : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(name));
    }

    // QuickTime text sits at the top of its box; 3GPP timed text, which
    // MPEG-4 family files get, at the bottom when the box is in the lower half.
    void theFrameShowsTheBoxOverThePictureAndMirrorsItWhenFlipped_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("top");
        QTest::addColumn<bool>("textAtTheBottom");
        QTest::addColumn<QString>("tag");
        QTest::newRow("QuickTime") << "green.mov" << 20 << false << "text";
        QTest::newRow("QuickTime, lower half") << "green.mov" << 80 << false << "text";
        QTest::newRow("MPEG-4") << "green.mp4" << 20 << false << "tx3g";
        QTest::newRow("MPEG-4, lower half") << "green.mp4" << 80 << true << "tx3g";
    }

    void theFrameShowsTheBoxOverThePictureAndMirrorsItWhenFlipped()
    {
        QFETCH(QString, fixture);
        QFETCH(int, top);
        QFETCH(bool, textAtTheBottom);
        QFETCH(QString, tag);
        Viewer viewer;
        const QString path = MovieFixtures::CopyFrom(VIEWER_FIXTURES, dir, fixture);
        viewer.OpenWithText(path, QString::fromUtf8("\u2588"));
        // The opened movie has its picture and the added text track, which is track 2 in
        // RedOnBlue.
        QCOMPARE(viewer.FrontTrackTypes(), QString("video,text"));
        viewer.ApplyTextSettings(RedOnBlue(2, top));
        MovieWindow *window = viewer.FrontWindow();

        QImage frame = window->RenderedFrame();
        QCOMPARE(frame.size(), QSize(160, 120));
        QVERIFY(IsGreen(frame.pixelColor(5, 5)));
        // A corner away from the box: the bottom one when the box is near the top, the top one
        // when it sits at 80.
        QVERIFY(IsGreen(frame.pixelColor(150, top > 60 ? 10 : 110)));
        // Inside the box (x 10 to 109, y top to top+29) but right of the glyph, so the box's plain
        // blue.
        QCOMPARE(frame.pixelColor(100, top + 15), QColor(Qt::blue));
        const QRect glyph = BoundsOf(frame, Qt::red);
        QVERIFY(!glyph.isEmpty() && glyph.left() < 15 && glyph.right() < 40);
        QVERIFY(glyph.top() >= top && glyph.bottom() < top + 30);
        // Within the 30-pixel box, the glyph reaches below top+25 only where text sits at the
        // bottom, which is the MPEG-4 lower-half row.
        QCOMPARE(glyph.bottom() > top + 25, textAtTheBottom);
        // What the window shows is that frame.
        QCOMPARE(window->findChild<MovieView *>("MovieView")->Image(), frame);

        viewer.TurnTrack(2, Viewer::Turn::FlipHorizontally);
        frame = window->RenderedFrame();
        const QRect mirrored = BoundsOf(frame, Qt::red);
        // Flipping mirrors within the box from x 10 to 109: a glyph starting 2 pixels in, at 12,
        // must end 2 pixels from the right, at 107.
        QCOMPARE(mirrored.right(), 10 + 100 - 1 - (glyph.left() - 10));
        // The box's left end, where the glyph began, is plain blue once the glyph has moved right.
        QCOMPARE(frame.pixelColor(12, top + 15), QColor(Qt::blue));
        QVERIFY(IsGreen(frame.pixelColor(5, 5)));
        QCOMPARE(window->findChild<MovieView *>("MovieView")->Image(), frame);

        viewer.CloseSave();
        QCOMPARE(viewer.TakeFailures(), QStringList());
        // The saved file's stream 1, the text track, carries its container's tag: text for
        // QuickTime, tx3g for MPEG-4.
        QCOMPARE(MovieFixtures::StreamFields(path, 1, "codec_tag_string"), tag);
    }

    // A batch run opens, styles and saves a movie before its window is ever
    // drawn: its picture is never decoded. Drawing decodes it.
    void aMovieIsDecodedOnlyWhenItsFrameIsDrawn()
    {
        Viewer viewer;
        viewer.OpenWithText(MovieFixtures::CopyFrom(VIEWER_FIXTURES, dir, "green.mov"), "x");
        viewer.ApplyTextSettings(RedOnBlue(2));
        viewer.TurnTrack(2, Viewer::Turn::FlipVertically);
        MovieWindow *window = viewer.FrontWindow();
        // Opening, styling and turning left the picture unopened; the single RenderedFrame call
        // below opens it once.
        QCOMPARE(window->Pictures().Opens(), 0);
        QVERIFY(IsGreen(window->RenderedFrame().pixelColor(5, 5)));
        QCOMPARE(window->Pictures().Opens(), 1);
        viewer.CloseSave();
        QCOMPARE(viewer.WindowCount(), 0);
        QCOMPARE(viewer.TakeFailures(), QStringList());
    }

    // A 20000 x 20000 text box makes the movie's screen far larger than any
    // window: the window shows all of it, shrunk to fit the screen, the box
    // as large against the picture as it is.
    void aHugeTextBoxIsShownWholeWithinTheScreen()
    {
        Viewer viewer;
        viewer.OpenWithText(MovieFixtures::CopyFrom(VIEWER_FIXTURES, dir, "green.mov"), QString::fromUtf8("\u2588"));
        QStringList settings = RedOnBlue(2);
        // Indices 20 and 21 are the box's width and height.
        settings[20] = "20000";
        settings[21] = "20000";
        viewer.ApplyTextSettings(settings);
        MovieWindow *window = viewer.FrontWindow();
        const QImage huge = window->RenderedFrame();
        const QSize screen = window->screen()->availableGeometry().size();
        const double scale = window->Scale();
        // The box at 10, 20, reaching 20000 across and down, makes the screen 20010 by 20020,
        // shrunk by the window's scale.
        QCOMPARE(huge.size(), QSize(std::lround(20010 * scale), std::lround(20020 * scale)));
        QVERIFY(huge.height() < screen.height() && huge.width() < screen.width());
        QCOMPARE(window->findChild<MovieView *>("MovieView")->size(), huge.size());
        QVERIFY(window->sizeHint().height() <= screen.height());
        const QRect blue = BoundsOf(huge, Qt::blue);
        QVERIFY(qAbs(blue.left() - 10 * scale) <= 1 && qAbs(blue.top() - 20 * scale) <= 1);
        // The box fills the frame to its bottom-right corner, since it sets the screen's far
        // edges.
        QCOMPARE(blue.bottomRight(), QPoint(huge.width() - 1, huge.height() - 1));
        viewer.CloseSave();
        QCOMPARE(viewer.TakeFailures(), QStringList());
    }

    void aWindowTheUserClosesLeavesTheCount()
    {
        Viewer viewer;
        viewer.OpenWithText(MovieFixtures::Copy(dir, "h264_aac.mov"), "x");
        QCOMPARE(viewer.WindowCount(), 1);
        const QList<QWidget *> windows = MovieWindowsOnScreen();
        QCOMPARE(windows.size(), 1);
        windows.first()->close(); // the window's close box
        // Closing through the window's own close box, not through Viewer, still drops the count
        // and the front window.
        QCOMPARE(viewer.WindowCount(), 0);
        QCOMPARE(viewer.FrontWindow(), nullptr);
        QCOMPARE(viewer.FrontTrackTypes(), QString());
    }

    void playsAndScrubs()
    {
        Viewer viewer;
        viewer.OpenWithText(MovieFixtures::Copy(dir, "h264_aac.mov"), "x");
        MovieWindow *window = viewer.FrontWindow();
        auto *play = window->findChild<QPushButton *>("PlayButton");
        auto *slider = window->findChild<QSlider *>("PositionSlider");
        // Slider steps are thousandths of a second, as value 1500 giving position 1.5 shows.
        QCOMPARE(slider->maximum(), 2000);
        // The new track covers the small picture until it is made smaller.
        viewer.ApplyTextSettings(RedOnBlue(3));
        const QImage first = window->RenderedFrame();

        slider->setValue(1500);
        QCOMPARE(window->Position(), 1.5);
        // A different time shows a different frame.
        QVERIFY(window->RenderedFrame() != first);

        slider->setValue(0);
        QTest::mouseClick(play, Qt::LeftButton);
        QVERIFY(window->IsPlaying());
        QCOMPARE(play->text(), QString("Pause"));
        // Playback moves the slider by itself; QTRY polls until it has moved.
        QTRY_VERIFY(slider->value() > 0);
        QTest::mouseClick(play, Qt::LeftButton);
        QVERIFY(!window->IsPlaying());
        QCOMPARE(play->text(), QString("Play"));
    }

    void playingDecodesOnWithoutReopeningTheFile()
    {
        const QString path = MovieFixtures::Copy(dir, "keyframes.mov");
        EditableMovie movie;
        QVERIFY(movie.Open(path));
        MovieWindow window(std::move(movie));
        // A 5 ms timer plays the movie through quickly, and playing stops by itself at the end,
        // within the 10-second wait.
        window.findChild<QTimer *>("PlaybackTimer")->setInterval(5);
        window.Play();
        QTRY_VERIFY_WITH_TIMEOUT(!window.IsPlaying(), 10000);
        QCOMPARE(window.Position(), window.Movie().Duration());
        QCOMPARE(window.RenderedFrame().convertToFormat(QImage::Format_RGB32), DecodePicture(path, 4, nullptr));
        QCOMPARE(window.Pictures().Opens(), 1);
        // Playing through reads frames in order from the single open, with no seek.
        QCOMPARE(window.Pictures().Seeks(), 0);

        // Scrubbing back seeks.
        window.findChild<QSlider *>("PositionSlider")->setValue(500);
        // Going back to 500, half a second, takes exactly one seek.
        QCOMPARE(window.Pictures().Seeks(), 1);
        QCOMPARE(window.RenderedFrame().convertToFormat(QImage::Format_RGB32), DecodePicture(path, 0.5, nullptr));
    }

    void thePictureLandsWhereItsTrackPlacesIt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("red");
        QTest::addColumn<QList<QPoint>>("green");
        // The top-left corner turns a quarter to the bottom-left.
        QTest::newRow("turned by its matrix") << "rotated.mov" << QSize(120, 160) << QPoint(15, 140)
                                              << QList<QPoint>{{15, 100}, {100, 150}, {100, 10}};
        // 160 stored pixels shown 213.33 wide: the red right quarter starts at 160.
        QTest::newRow("wider pixels") << "anamorphic.mp4" << QSize(214, 90) << QPoint(200, 45)
                                      << QList<QPoint>{{150, 45}, {10, 10}};
    }

    void thePictureLandsWhereItsTrackPlacesIt()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(QPoint, red);
        QFETCH(QList<QPoint>, green);
        const QString path = MovieFixtures::CopyFrom(VIEWER_FIXTURES, dir, name);
        // ffprobe must report a display matrix for this fixture, so that the turn is known to come
        // from the track's matrix.
        if (name == "rotated.mov") {
            const auto probe = MovieFixtures::Run("ffprobe", {"-v", "error", "-show_entries", "stream_side_data",
                                                              "-of", "compact", path});
            QVERIFY2(probe.out.contains("Display Matrix"), qPrintable(probe.out + probe.err));
        }
        EditableMovie movie;
        QVERIFY(movie.Open(path));
        MovieWindow window(std::move(movie));
        const QImage frame = window.RenderedFrame();
        // The shown size, with the turn or pixel shape applied, not the stored one.
        QCOMPARE(frame.size(), size);
        // The engine's picture size agrees, but for the part of a pixel.
        const QSize pictureSize = window.Movie().PictureSize();
        QVERIFY(qAbs(pictureSize.width() - size.width()) <= 1 && qAbs(pictureSize.height() - size.height()) <= 1);
        QVERIFY(IsRed(frame.pixelColor(red)));
        for (const QPoint &point : green)
            QVERIFY2(IsGreen(frame.pixelColor(point)), qPrintable(QString("%1,%2").arg(point.x()).arg(point.y())));

        // A new text track covers the bottom of the picture, as it will in
        // any other player.
        Viewer viewer;
        viewer.OpenWithText(path, QString::fromUtf8("\u2588"));
        const QImage stamped = viewer.FrontWindow()->RenderedFrame();
        QCOMPARE(stamped.size(), size);
        QVERIFY(IsGreen(stamped.pixelColor(green.last())));
        // Midway across and 5 pixels above the bottom lies within the new track, which draws
        // black.
        QCOMPARE(stamped.pixelColor(size.width() / 2, size.height() - 5), QColor(Qt::black));
    }

    void aDvStreamOpensAndShowsButCannotBeStamped()
    {
        Viewer viewer;
        const QString path = MovieFixtures::Copy(dir, "clip.dv");
        // The bytes before opening, to show that the failed save leaves the file untouched.
        const QByteArray before = MovieFixtures::ReadAll(path);
        viewer.OpenWithText(path, "x");
        QCOMPARE(viewer.WindowCount(), 1);
        const QImage frame = viewer.FrontWindow()->RenderedFrame();
        QCOMPARE(frame.size(), QSize(720, 480));
        QVERIFY(frame.pixelColor(360, 100) != QColor(Qt::black));
        QCOMPARE(viewer.FrontTrackTypes(), QString("video,sound"));

        viewer.CloseSave();
        QCOMPARE(MovieFixtures::ReadAll(path), before);
        const QStringList failures = viewer.TakeFailures();
        // Exactly one failure, naming both the file and DV.
        QCOMPARE(failures.size(), 1);
        QVERIFY2(failures.first().contains("clip.dv") && failures.first().contains("DV"), qPrintable(failures.first()));
        // Left open as it is; the next close of every movie ends it.
        QCOMPARE(viewer.WindowCount(), 1);
        viewer.CloseAll();
        QCOMPARE(viewer.WindowCount(), 0);
    }
};

QTEST_MAIN(TestMovieWindow)
#include "tst_MovieWindow.moc"

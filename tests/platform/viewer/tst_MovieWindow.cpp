#include "platform/viewer/MovieView.h"
#include "tests/support/ImageBounds.h"
#include "platform/viewer/MovieWindow.h"
#include "platform/viewer/Viewer.h"
#include "tests/platform/movie/MovieFixtures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool IsGreen(const QColor &c)
{
    return c.green() > 200 && c.red() < 60 && c.blue() < 60;
}

// Red block text on a blue 100 x 30 box at 10, 20, left-justified.
QStringList RedOnBlue(int track)
{
    return {QString::number(track), "DejaVu Sans", "0", "0", "0", "0", "0", "1", "10", "20",
            "65535", "65535", "0", "65535", "0", "0", "0", "0", "65535", "20", "100", "30", "0", "2"};
}

QList<QWidget *> MovieWindowsOnScreen()
{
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
    void cleanup()
    {
        for (const QString &name : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(name));
    }

    void theFrameShowsTheBoxOverThePictureAndMirrorsItWhenFlipped()
    {
        Viewer viewer;
        viewer.OpenWithText(MovieFixtures::CopyFrom(VIEWER_FIXTURES, dir, "green.mov"), QString::fromUtf8("\u2588"));
        QCOMPARE(viewer.FrontTrackTypes(), QString("video,text"));
        viewer.ApplyTextSettings(RedOnBlue(2));
        MovieWindow *window = viewer.FrontWindow();

        QImage frame = window->RenderedFrame();
        QCOMPARE(frame.size(), QSize(160, 120));
        QVERIFY(IsGreen(frame.pixelColor(5, 5)));
        QVERIFY(IsGreen(frame.pixelColor(150, 110)));
        QCOMPARE(frame.pixelColor(100, 40), QColor(Qt::blue));
        const QRect glyph = BoundsOf(frame, Qt::red);
        QVERIFY(!glyph.isEmpty() && glyph.left() < 15 && glyph.right() < 40);
        // What the window shows is that frame.
        QCOMPARE(window->findChild<MovieView *>("MovieView")->Image(), frame);

        viewer.TurnTrack(2, Viewer::Turn::FlipHorizontally);
        frame = window->RenderedFrame();
        const QRect mirrored = BoundsOf(frame, Qt::red);
        QCOMPARE(mirrored.right(), 10 + 100 - 1 - (glyph.left() - 10));
        QCOMPARE(frame.pixelColor(12, 40), QColor(Qt::blue));
        QVERIFY(IsGreen(frame.pixelColor(5, 5)));
        QCOMPARE(window->findChild<MovieView *>("MovieView")->Image(), frame);
    }

    void aWindowTheUserClosesLeavesTheCount()
    {
        Viewer viewer;
        viewer.OpenWithText(MovieFixtures::Copy(dir, "h264_aac.mov"), "x");
        QCOMPARE(viewer.WindowCount(), 1);
        const QList<QWidget *> windows = MovieWindowsOnScreen();
        QCOMPARE(windows.size(), 1);
        windows.first()->close(); // the window's close box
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
        QCOMPARE(slider->maximum(), 2000);
        // The new track covers the small picture until it is made smaller.
        viewer.ApplyTextSettings(RedOnBlue(3));
        const QImage first = window->RenderedFrame();

        slider->setValue(1500);
        QCOMPARE(window->Position(), 1.5);
        QVERIFY(window->RenderedFrame() != first);

        slider->setValue(0);
        QTest::mouseClick(play, Qt::LeftButton);
        QVERIFY(window->IsPlaying());
        QCOMPARE(play->text(), QString("Pause"));
        QTRY_VERIFY(slider->value() > 0);
        QTest::mouseClick(play, Qt::LeftButton);
        QVERIFY(!window->IsPlaying());
        QCOMPARE(play->text(), QString("Play"));
    }

    void aDvStreamOpensAndShowsButCannotBeStamped()
    {
        Viewer viewer;
        const QString path = MovieFixtures::Copy(dir, "clip.dv");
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

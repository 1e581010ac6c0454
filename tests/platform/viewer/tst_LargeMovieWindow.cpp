#include "platform/viewer/MovieView.h"
#include "platform/viewer/MovieWindow.h"
#include "platform/viewer/Viewer.h"
#include "tests/platform/movie/MovieFixtures.h"
#include "tests/support/ImageBounds.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// Run once for each offscreen screen that CTest gives it.
namespace {

bool IsRed(const QColor &c)
{
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

bool IsBlack(const QColor &c)
{
    return c.red() < 30 && c.green() < 30 && c.blue() < 30;
}

// Red block text on a blue box, left-justified.
QStringList RedOnBlue(QRect box, int textSize)
{
    return {"2", "DejaVu Sans", "0", "0", "0", "0", "0", "1", QString::number(box.x()), QString::number(box.y()),
            "65535", "65535", "0", "65535", "0", "0", "0", "0", "65535", QString::number(textSize),
            QString::number(box.width()), QString::number(box.height()), "0", "2"};
}

QRect Scaled(const QRect &rect, double scale)
{
    return QRectF(rect.x() * scale, rect.y() * scale, rect.width() * scale, rect.height() * scale).toAlignedRect();
}

// Within two pixels: scaling smooths the edges of what it shrinks.
bool Near(const QRect &found, const QRect &expected)
{
    return NearRect(found, expected, 2);
}

}

class TestLargeMovieWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    // The window fits the screen's available area with its decorations; the
    // movie keeps its shape, and the picture and the text tracks shrink
    // together, so each track shows where the movie has it.
    void theWindowFitsTheScreenAndKeepsTheTracksInPlace_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QSize>("size");
        QTest::newRow("1080p") << "large1080.mov" << QSize(1920, 1080);
        QTest::newRow("4K") << "large2160.mp4" << QSize(3840, 2160);
        QTest::newRow("smaller than the screen") << "green.mov" << QSize(160, 120);
    }

    void theWindowFitsTheScreenAndKeepsTheTracksInPlace()
    {
        QFETCH(QString, fixture);
        QFETCH(QSize, size);
        Viewer viewer;
        viewer.OpenWithText(MovieFixtures::CopyFrom(VIEWER_FIXTURES, dir, fixture), QString::fromUtf8("\u2588"));
        MovieWindow *window = viewer.FrontWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *view = window->findChild<MovieView *>("MovieView");
        const QRect available = window->screen()->availableGeometry();
        const bool larger = size.width() > available.width() || size.height() > available.height();
        QCOMPARE(larger, fixture != "green.mov");

        const auto checkFits = [&] {
            const QRect frame = window->frameGeometry();
            QVERIFY2(available.contains(frame), qPrintable(RectText(frame) + " on " + RectText(available)));
            // As large as fits, or whole: shrunk only as far as needed.
            if (window->Scale() < 1)
                QVERIFY2(frame.width() >= available.width() - 1 || frame.height() >= available.height() - 1,
                         qPrintable(RectText(frame)));
        };
        checkFits();
        double scale = window->Scale();
        QCOMPARE(scale < 1, larger);
        QCOMPARE(view->size(), QSize(std::lround(size.width() * scale), std::lround(size.height() * scale)));

        // The picture's red bottom-right eighth, under the new track's 60
        // pixels across the picture's bottom.
        QImage shown = view->grab().toImage();
        QCOMPARE(shown.size(), view->size());
        const QRect eighth(size.width() * 3 / 4, size.height() * 3 / 4, size.width() / 4, size.height() / 4 - 60);
        const QRect newTrack(0, size.height() - 60, size.width(), 60);
        if (larger) {
            QVERIFY2(Near(BoundsWhere(shown, IsRed), Scaled(eighth, scale)), qPrintable(RectText(BoundsWhere(shown, IsRed))));
            QVERIFY2(Near(BoundsWhere(shown, IsBlack), Scaled(newTrack, scale)),
                     qPrintable(RectText(BoundsWhere(shown, IsBlack))));
        }

        // A preset's box where the user puts it, in the lower half.
        const QRect box(size.width() / 4, size.height() / 2, size.width() / 2, size.height() / 5);
        viewer.ApplyTextSettings(RedOnBlue(box, size.height() / 10));
        QCOMPARE(window->Scale(), scale);
        shown = view->grab().toImage();
        const QRect blue = BoundsOf(shown, Qt::blue);
        QVERIFY2(Near(blue, Scaled(box, scale)), qPrintable(RectText(blue)));
        const QRect glyph = BoundsOf(shown.copy(blue), Qt::red).translated(blue.topLeft());
        QVERIFY2(!glyph.isEmpty() && blue.contains(glyph) && glyph.left() - blue.left() < blue.width() / 4,
                 qPrintable(RectText(glyph)));

        // A box reaching past the picture's right edge widens the movie's
        // screen: the window shrinks it further and still fits.
        const QRect past(size.width() * 7 / 8, size.height() / 2, size.width() / 2, size.height() / 5);
        viewer.ApplyTextSettings(RedOnBlue(past, size.height() / 10));
        QTRY_VERIFY(window->frameGeometry().width() <= available.width());
        checkFits();
        scale = window->Scale();
        QCOMPARE(view->size(), QSize(std::lround((size.width() * 11 / 8) * scale), std::lround(size.height() * scale)));
        shown = view->grab().toImage();
        QVERIFY2(Near(BoundsOf(shown, Qt::blue), Scaled(past, scale)), qPrintable(RectText(BoundsOf(shown, Qt::blue))));
        if (larger)
            QVERIFY(IsRed(shown.pixelColor(Scaled(eighth, scale).center())));
    }
};

QTEST_MAIN(TestLargeMovieWindow)
#include "tst_LargeMovieWindow.moc"

#include "platform/viewer/MovieView.h"
#include "platform/viewer/MovieWindow.h"
#include "platform/viewer/Viewer.h"
#include "tests/platform/movie/MovieFixtures.h"
#include "tests/support/ImageBounds.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

// Movie windows beside the main window on the screens that CTest gives: run
// once for each. The main window stands in as a window of its size with its
// menu bar and toolbar.
class TestMovieWindowBeside : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void theMovieWindowLeavesTheMainWindowInReach_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("mainAt");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("beside");
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // Where the main window opens by default on this screen.
        const QPoint centred(available.left() + (available.width() - 760) / 2,
                             std::max(available.top() + (available.height() - 580) / 2, 99));
        // On a screen 1024 pixels wide the main window leaves 132 pixels on
        // either side of its default place: too little for a picture. Moved
        // to the screen's left edge, it leaves room on its right.
        const bool roomBesideDefault = available.width() >= 1366;
        QTest::newRow("large, main window at its default place")
            << "large1080.mov" << QSize(1920, 1080) << centred << true << roomBesideDefault;
        QTest::newRow("small, main window at its default place")
            << "green.mov" << QSize(160, 120) << centred << true << roomBesideDefault;
        const QPoint leftEdge(available.left(), centred.y());
        QTest::newRow("large, main window at the left edge")
            << "large1080.mov" << QSize(1920, 1080) << leftEdge << true << true;
        QTest::newRow("small, main window at the left edge")
            << "green.mov" << QSize(160, 120) << leftEdge << true << true;
        QTest::newRow("large, main window hidden")
            << "large1080.mov" << QSize(1920, 1080) << centred << false << false;
    }

    // Where the screen has room beside the main window, the movie window
    // goes there, shrunk if need be with its shape kept, also when a turned
    // text track makes its picture larger; where it has none, it fits the
    // screen as without a main window.
    void theMovieWindowLeavesTheMainWindowInReach()
    {
        QFETCH(QString, fixture);
        QFETCH(QSize, size);
        QFETCH(QPoint, mainAt);
        QFETCH(bool, shown);
        QFETCH(bool, beside);
        QWidget main;
        main.setFixedSize(760, 656);
        main.move(mainAt);
        if (shown) {
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
        }
        const QRect available = main.screen()->availableGeometry();

        Viewer viewer;
        viewer.KeepClearOf(&main);
        viewer.OpenWithText(MovieFixtures::CopyFrom(VIEWER_FIXTURES, dir, fixture), "A");
        MovieWindow *window = viewer.FrontWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *view = window->findChild<MovieView *>("MovieView");

        const auto check = [&](QSize canvas) {
            // Placed once its picture is drawn, the window holds it whole.
            QTRY_VERIFY(window->height() > view->height());
            const QRect frame = window->frameGeometry();
            QVERIFY2(available.contains(frame), qPrintable(RectText(frame)));
            const double scale = window->Scale();
            QCOMPARE(view->size(),
                     QSize(std::lround(canvas.width() * scale), std::lround(canvas.height() * scale)));
            if (beside) {
                QVERIFY2(!frame.intersects(main.frameGeometry()),
                         qPrintable(RectText(frame) + " over " + RectText(main.frameGeometry())));
                QVERIFY(std::max(view->width(), view->height())
                        >= std::min(240, std::max(canvas.width(), canvas.height())));
            } else if (scale < 1) {
                // As large as the screen allows.
                QVERIFY2(frame.width() >= available.width() - 1 || frame.height() >= available.height() - 1,
                         qPrintable(RectText(frame)));
            }
        };
        check(size);

        // Turned a quarter, the new track's box (the picture's width, 60
        // pixels high, at its bottom) reaches far below the picture.
        viewer.TurnTrack(2, Viewer::Turn::RotateRight);
        const QSize turned(size.width(), size.height() - 30 + size.width() / 2);
        QTRY_COMPARE(view->height(), int(std::lround(turned.height() * window->Scale())));
        check(turned);
    }
};

QTEST_MAIN(TestMovieWindowBeside)
#include "tst_MovieWindowBeside.moc"

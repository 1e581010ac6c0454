#include "widgets/Canvas.h"

#include <QSignalSpy>
#include <QTest>

class TestCanvas : public QObject
{
    Q_OBJECT

private slots:
    // A press and its release reach the canvas with positions within it,
    // also when the pointer is let go outside it; leaving raises MouseExit.
    void mouseEvents()
    {
        QWidget window;
        window.resize(200, 100);
        Canvas canvas(&window);
        canvas.setGeometry(20, 10, 32, 22);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy down(&canvas, &Canvas::MouseDown);
        QSignalSpy up(&canvas, &Canvas::MouseUp);
        QSignalSpy exit(&canvas, &Canvas::MouseExit);

        QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(5, 6));
        QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(40, 7));
        QCOMPARE(down.size(), 1);
        QCOMPARE(down.first(), (QVariantList{5, 6}));
        QCOMPARE(up.size(), 1);
        QCOMPARE(up.first(), (QVariantList{40, 7}));

        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&canvas, &leave);
        QCOMPARE(exit.size(), 1);
    }

    // Where the backdrop has no pixels, what lies behind the canvas shows.
    void transparentBackdropShowsWhatIsBehind()
    {
        QWidget window;
        window.resize(60, 30);
        QWidget swatch(&window);
        swatch.setGeometry(1, 1, 48, 20);
        swatch.setAutoFillBackground(true);
        QPalette red = swatch.palette();
        red.setColor(QPalette::Window, Qt::red);
        swatch.setPalette(red);
        Canvas frame(&window);
        frame.setGeometry(0, 0, 50, 22);
        QPixmap border(50, 22);
        border.fill(Qt::transparent);
        frame.SetBackdrop(border);

        const QImage drawn = window.grab().toImage();
        QCOMPARE(QColor(drawn.pixel(20, 10)), QColor(Qt::red));
    }
};

QTEST_MAIN(TestCanvas)
#include "tst_Canvas.moc"

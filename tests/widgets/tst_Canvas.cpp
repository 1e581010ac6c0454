#include "widgets/Canvas.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>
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

    // A drag is taken only when it carries an accepted file, and the drop
    // hands over the accepted files alone, in the drag's order.
    void fileDrops()
    {
        QWidget window;
        Canvas canvas(&window);
        canvas.setGeometry(0, 0, 50, 50);
        QSignalSpy dropped(&canvas, &Canvas::DropObject);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile("/movies/b.mov"), QUrl::fromLocalFile("/notes.txt"),
                      QUrl("https://example.com/c.mov"), QUrl::fromLocalFile("/movies/a.mov")});
        auto drag = [&] {
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&canvas, &enter);
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&canvas, &drop);
            return enter.isAccepted();
        };

        // A canvas that was told of no files takes no drop.
        QVERIFY(!drag());
        QCOMPARE(dropped.size(), 0);

        canvas.AcceptFileDrop([](const QString &path) { return path.endsWith(".mov"); });
        QVERIFY(drag());
        QCOMPARE(dropped.size(), 1);
        QCOMPARE(dropped.first().first().toStringList(), (QStringList{"/movies/b.mov", "/movies/a.mov"}));

        canvas.AcceptFileDrop([](const QString &) { return false; });
        QVERIFY(!drag());
        QCOMPARE(dropped.size(), 1);
    }

    // A drag is checked as it enters, up to its first file taken: moving it
    // over the control reads no file again, and the moves are answered as
    // the entering was.
    void dragMovesReadNoFiles()
    {
        QWidget window;
        Canvas canvas(&window);
        canvas.setGeometry(0, 0, 50, 50);
        QSignalSpy dropped(&canvas, &Canvas::DropObject);
        QStringList checked;
        canvas.AcceptFileDrop([&checked](const QString &path) {
            checked.append(path);
            return path.endsWith(".mov");
        });

        for (const QString &file : {QString("/movies/a.mov"), QString("/notes.txt")}) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(file), QUrl::fromLocalFile("/movies/b.txt")});
            checked.clear();
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&canvas, &enter);
            const bool carriesMovie = file.endsWith(".mov");
            const QStringList entering = carriesMovie ? QStringList{file} : QStringList{file, "/movies/b.txt"};
            QCOMPARE(checked, entering);
            QCOMPARE(enter.isAccepted(), carriesMovie);
            for (int x = 6; x < 46; ++x) {
                QDragMoveEvent move(QPoint(x, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(&canvas, &move);
                QCOMPARE(move.isAccepted(), carriesMovie);
            }
            QCOMPARE(checked, entering);
        }

        QMimeData data;
        data.setUrls({QUrl::fromLocalFile("/movies/c.mov")});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &drop);
        QCOMPARE(dropped.size(), 1);
        QCOMPARE(dropped.first().first().toStringList(), QStringList{"/movies/c.mov"});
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

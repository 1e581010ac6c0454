/*
 * Tests TrackMatrix by mapping a box's top-left corner and its centre through the matrix after
 * flips and turns. Each case starts from a translation, applies a transform given the box's width
 * and height, and checks where the points land. The data-driven case pairs each transform with the
 * corner it should produce for a 100 x 40 box at (10, 20).
 */
#include "platform/movie/TrackMatrix.h"

#include <QTest>

#include <functional>

namespace {

// Where the box's corner (0, 0) and its centre land on screen.
QPointF Corner(const TrackMatrix &m)
{
    double x = 0;
    double y = 0;
    m.Map(0, 0, x, y);
    return {x, y};
}

// The box's midpoint, (50, 20) for a 100 x 40 box, lands at (60, 40) under a translation to (10,
// 20), and every turn or flip about the centre must keep it there.
QPointF Centre(const TrackMatrix &m, double width, double height)
{
    double x = 0;
    double y = 0;
    m.Map(width / 2, height / 2, x, y);
    return {x, y};
}

using Transform = std::function<void(TrackMatrix &, double, double)>;

}

// Lets a std::function serve as a QTest data column; addColumn and QFETCH need the type
// registered.
Q_DECLARE_METATYPE(Transform)

class TestTrackMatrix : public QObject
{
    Q_OBJECT

private slots:
    void transformsTurnAroundTheBoxCentre_data()
    {
        QTest::addColumn<Transform>("transform");
        QTest::addColumn<QPointF>("corner"); // where the box's top-left corner goes

        // A 100 x 40 box at (10, 20): its centre is (60, 40).
        QTest::newRow("flip horizontally") << Transform(&TrackMatrix::FlipHorizontally) << QPointF(110, 20);
        QTest::newRow("flip vertically") << Transform(&TrackMatrix::FlipVertically) << QPointF(10, 60);
        // The corner lies (-50, -20) from the centre (60, 40); a right turn moves it to (20, -50),
        // so it lands at (80, -10).
        QTest::newRow("rotate right") << Transform(&TrackMatrix::RotateRight) << QPointF(80, -10);
        QTest::newRow("rotate left") << Transform(&TrackMatrix::RotateLeft) << QPointF(40, 90);
        QTest::newRow("rotate 180") << Transform([](TrackMatrix &m, double w, double h) { m.Rotate(180, w, h); })
                                    << QPointF(110, 60);
    }

    void transformsTurnAroundTheBoxCentre()
    {
        QFETCH(Transform, transform);
        QFETCH(QPointF, corner);
        TrackMatrix matrix = TrackMatrix::Translation(10, 20);
        transform(matrix, 100, 40);
        QCOMPARE(Centre(matrix, 100, 40), QPointF(60, 40));
        QCOMPARE(Corner(matrix), corner);
    }

    void anyAngleKeepsTheCentre()
    {
        TrackMatrix matrix = TrackMatrix::Translation(10, 20);
        matrix.Rotate(45, 100, 40);
        const QPointF centre = Centre(matrix, 100, 40);
        QVERIFY(qAbs(centre.x() - 60) < 1e-9 && qAbs(centre.y() - 40) < 1e-9);
        QVERIFY(qAbs(matrix.a - std::sqrt(0.5)) < 1e-12);
    }

    void fourRightTurnsAndTwoFlipsGiveBackTheMatrix()
    {
        TrackMatrix matrix = TrackMatrix::Translation(7, 9);
        matrix.FlipVertically(30, 10);
        const TrackMatrix start = matrix;
        for (int i = 0; i < 4; ++i)
            matrix.RotateRight(30, 10);
        // The comparison is exact, so four quarter turns must add up to the starting matrix with
        // no rounding left over.
        QVERIFY(matrix == start);
        matrix.FlipHorizontally(30, 10);
        matrix.FlipHorizontally(30, 10);
        QVERIFY(matrix == start);
    }

    void resetKeepsOnlyWhereTheBoxIs()
    {
        TrackMatrix matrix = TrackMatrix::Translation(10, 20);
        matrix.ResetToTranslation();
        QVERIFY(matrix == TrackMatrix::Translation(10, 20));
        matrix.RotateRight(100, 40);
        // The turned box's corner, (80, -10), becomes the new translation.
        matrix.ResetToTranslation();
        // The translation now holds the turned box's corner; the turn is gone.
        QVERIFY(matrix == TrackMatrix::Translation(80, -10));
    }
};

QTEST_GUILESS_MAIN(TestTrackMatrix)
#include "tst_TrackMatrix.moc"

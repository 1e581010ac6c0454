/*
 * Checks how text tracks are drawn onto a movie frame: placement under the track matrix,
 * horizontal and vertical justification, keying and graphics modes, drop shadows, layer order,
 * canvas growth, scaling, and the clipping of huge boxes. Most tests start from RedOnBlack, change
 * a field or two, and compose the track over a white 200 by 120 picture with MovieFrame::Compose.
 * BoundsOf then finds the red glyph or the black box by colour. Expected rectangles come from
 * TextTrackPainter's own Transform, Bounds, Resolution and VisiblePart, so those helpers and the
 * drawing are checked against each other.
 */
#include "platform/render/MovieFrame.h"
#include "platform/render/TextTrackPainter.h"
#include "tests/support/ImageBounds.h"

#include <QPainter>
#include <QTest>

// TrackMatrix must be registered as a metatype before it can be a QTest data column.
Q_DECLARE_METATYPE(TrackMatrix)

namespace {

// The three colours are distinct, so BoundsOf can find the picture, the glyph and the box apart.
const QColor kPicture(255, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

// A red block character, aliased, on black, in an 80 x 30 box at 60, 40.
TextTrackProperties RedOnBlack()
{
    TextTrackProperties track;
    // A full block character gives a solid red glyph whose bounds are easy to find.
    track.text = QString::fromUtf8("\u2588");
    track.fontName = "DejaVu Sans";
    track.textSize = 20;
    // The colour channels are 16-bit, so 65535 is full red.
    track.foreground = {65535, 0, 0};
    track.background = {0, 0, 0};
    track.width = 80;
    track.height = 30;
    // The box spans 60 to 140 across and 40 to 70 down on the 200 by 120 picture.
    track.matrix = TrackMatrix::Translation(60, 40);
    // SrcCopy draws the black background opaque; the keying and blend tests change this mode.
    track.graphicsMode = GraphicsMode::SrcCopy;
    return track;
}

QImage Compose(const TextTrackProperties &track, int pictureLayer = 0)
{
    // The picture sits at pictureLayer, 0 by default, which the layer test sets against the
    // track's own layer.
    MovieFrame frame;
    frame.picture = QImage(200, 120, QImage::Format_RGB32);
    frame.picture.fill(kPicture);
    frame.pictureLayer = pictureLayer;
    frame.textTracks = {track};
    return frame.Compose();
}

}

class TestTextTrackPainter : public QObject
{
    Q_OBJECT

private slots:
    // The box and its text land where the matrix puts them: the red glyph
    // drawn in the plain box, mapped by the flipped or turned matrix.
    void textLandsWhereTheMatrixSays_data()
    {
        // Each row applies one turn to the plain translation, using the 80 by 30 box size to keep
        // the box in place.
        QTest::addColumn<TrackMatrix>("matrix");
        const TrackMatrix plain = TrackMatrix::Translation(60, 40);
        auto turned = [&](auto turn) {
            TrackMatrix m = plain;
            turn(m);
            return m;
        };
        QTest::newRow("plain") << plain;
        QTest::newRow("flipped horizontally") << turned([](TrackMatrix &m) { m.FlipHorizontally(80, 30); });
        QTest::newRow("flipped vertically") << turned([](TrackMatrix &m) { m.FlipVertically(80, 30); });
        QTest::newRow("rotated left") << turned([](TrackMatrix &m) { m.RotateLeft(80, 30); });
        QTest::newRow("rotated right") << turned([](TrackMatrix &m) { m.RotateRight(80, 30); });
        QTest::newRow("half a turn") << turned([](TrackMatrix &m) { m.Rotate(180, 80, 30); });
    }

    void textLandsWhereTheMatrixSays()
    {
        QFETCH(TrackMatrix, matrix);
        TextTrackProperties track = RedOnBlack();
        // The glyph in the plain box is the baseline that each matrix is then applied to.
        const QRect plainGlyph = BoundsOf(Compose(track), kRed);
        QVERIFY(!plainGlyph.isEmpty());
        // Left-justified at the top of the box.
        QVERIFY2(plainGlyph.left() < 64 && plainGlyph.top() < 46, qPrintable(RectText(plainGlyph)));
        QVERIFY(plainGlyph.right() < 100);

        track.matrix = matrix;
        const QImage image = Compose(track);
        const QTransform toScreen = TextTrackPainter::Transform(matrix);
        // Subtracting the translation of 60, 40 gives the glyph in box coordinates, which is what
        // the matrix maps.
        const QRect glyphInBox = plainGlyph.translated(-60, -40);
        // The mapped rectangle is rounded out to whole pixels, then shrunk by one because QRect's
        // right and bottom are inclusive. For example, a box from 60 that is 80 wide ends at 139.
        const QRect expectedGlyph =
            toScreen.mapRect(QRectF(glyphInBox.x(), glyphInBox.y(), glyphInBox.width(), glyphInBox.height()))
                .toAlignedRect()
                .adjusted(0, 0, -1, -1);
        const QRect glyph = BoundsOf(image, kRed);
        QVERIFY2(NearRect(glyph, expectedGlyph), qPrintable(RectText(glyph) + " expected " + RectText(expectedGlyph)));

        // The black box covers exactly the mapped box; the picture shows around it.
        const QRect box = BoundsOf(image, kBlack);
        // The expected black area is the track's mapped bounds, rounded in the same way as the
        // glyph.
        const QRect expectedBox = TextTrackPainter::Bounds(track).toAlignedRect().adjusted(0, 0, -1, -1);
        QVERIFY2(NearRect(box, expectedBox), qPrintable(RectText(box) + " expected " + RectText(expectedBox)));
        // Two pixels beyond each corner of the box the white picture must still show, so the box
        // is not drawn too large.
        QCOMPARE(image.pixelColor(expectedBox.left() - 2, expectedBox.top() - 2), kPicture);
        QCOMPARE(image.pixelColor(expectedBox.right() + 2, expectedBox.bottom() + 2), kPicture);
    }

    void justificationPlacesTheText_data()
    {
        // The box runs from 60 to 140 across, so a left glyph centres near 60, a centred one near
        // 100, and a right one near 140.
        QTest::addColumn<int>("justification");
        QTest::addColumn<int>("glyphCentreLow");
        QTest::addColumn<int>("glyphCentreHigh");
        QTest::newRow("left") << int(TextJustification::Left) << 60 << 75;
        QTest::newRow("centre") << int(TextJustification::Centre) << 95 << 105;
        QTest::newRow("right") << int(TextJustification::Right) << 125 << 140;
    }

    void justificationPlacesTheText()
    {
        QFETCH(int, justification);
        QFETCH(int, glyphCentreLow);
        QFETCH(int, glyphCentreHigh);
        TextTrackProperties track = RedOnBlack();
        track.justification = justification;
        const int centre = BoundsOf(Compose(track), kRed).center().x();
        QVERIFY2(centre >= glyphCentreLow && centre <= glyphCentreHigh, qPrintable(QString::number(centre)));
    }

    // 3GPP text can sit at the top, middle or bottom of its box.
    void verticalJustificationPlacesTheText_data()
    {
        QTest::addColumn<int>("vertical");
        QTest::addColumn<int>("glyphCentreLow");
        QTest::addColumn<int>("glyphCentreHigh");
        // The box is raised to 60 high, running from 40 to 100 down with its middle at 70. The
        // values 0, 1 and -1 put the text at the top, middle and bottom.
        QTest::newRow("top") << 0 << 40 << 60;
        QTest::newRow("centre") << 1 << 65 << 75;
        QTest::newRow("bottom") << -1 << 80 << 100;
    }

    void verticalJustificationPlacesTheText()
    {
        QFETCH(int, vertical);
        QFETCH(int, glyphCentreLow);
        QFETCH(int, glyphCentreHigh);
        TextTrackProperties track = RedOnBlack();
        track.height = 60;
        track.verticalJustification = int8_t(vertical);
        const int centre = BoundsOf(Compose(track), kRed).center().y();
        QVERIFY2(centre >= glyphCentreLow && centre <= glyphCentreHigh, qPrintable(QString::number(centre)));
    }

    void keyingAndTransparentModeDropTheBackground()
    {
        TextTrackProperties track = RedOnBlack();
        track.keyed = true;
        // With keying, the background is dropped, so a point in the box away from the glyph, at
        // 130, 60, shows the white picture.
        QImage image = Compose(track);
        QVERIFY(BoundsOf(image, kBlack).isEmpty());
        QCOMPARE(image.pixelColor(130, 60), kPicture);
        QVERIFY(!BoundsOf(image, kRed).isEmpty());

        track.keyed = false;
        // Transparent mode drops the background as keying does, while the glyph is still drawn.
        track.graphicsMode = GraphicsMode::Transparent;
        image = Compose(track);
        QVERIFY(BoundsOf(image, kBlack).isEmpty());
        QVERIFY(!BoundsOf(image, kRed).isEmpty());
    }

    void blendModesMixByTheTrackTransparency()
    {
        TextTrackProperties track = RedOnBlack();
        track.graphicsMode = GraphicsMode::Blend;
        track.opColor = OpColorForTransparency(75); // a quarter of the track shows
        // Point 130, 60 lies on the black background. A quarter of black over white gives 255
        // times 0.75, about 191, in each channel, so red and blue are equal there.
        const QColor mixed = Compose(track).pixelColor(130, 60);
        QVERIFY2(std::abs(mixed.red() - 191) <= 2 && mixed.red() == mixed.blue(), qPrintable(mixed.name()));

        // The transparency means nothing to a copying mode.
        track.graphicsMode = GraphicsMode::DitherCopy;
        // DitherCopy draws the box opaque whatever opColor holds.
        QCOMPARE(Compose(track).pixelColor(130, 60), kBlack);
    }

    void dropShadowFallsAtItsOffset()
    {
        TextTrackProperties track = RedOnBlack();
        // Keying removes the black background, so any black left in the image is the shadow alone.
        track.keyed = true;
        track.dropShadow = true;
        track.shadowOffsetX = 6;
        track.shadowOffsetY = 4;
        track.shadowOpacity = 256;
        const QImage image = Compose(track);
        const QRect glyph = BoundsOf(image, kRed);
        const QRect shadow = BoundsOf(image, kBlack);
        QVERIFY(!shadow.isEmpty());
        // The shadow is the glyph moved by 6, 4, so the corners of their bounds differ by that
        // offset.
        QCOMPARE(shadow.bottomRight(), glyph.bottomRight() + QPoint(6, 4));

        // With an opacity of 0 no shadow is drawn.
        track.shadowOpacity = 0;
        QVERIFY(BoundsOf(Compose(track), kBlack).isEmpty());
    }

    void layersDecideWhatCoversWhat()
    {
        TextTrackProperties track = RedOnBlack();
        track.layer = 1; // behind a picture at layer 0
        // A higher layer number lies further back, so layer 1 is hidden behind the picture at
        // layer 0, while -1 shows in front of it.
        QVERIFY(BoundsOf(Compose(track, 0), kRed).isEmpty());
        track.layer = -1;
        QVERIFY(!BoundsOf(Compose(track, 0), kRed).isEmpty());

        track.enabled = false;
        // A disabled track draws neither its box nor its glyph.
        QVERIFY(BoundsOf(Compose(track, 0), kBlack).isEmpty());
    }

    void aBoxBeyondThePictureWidensTheScreen()
    {
        TextTrackProperties track = RedOnBlack();
        // The box spans 150 to 230 across and 100 to 130 down, past the picture's 200 by 120.
        track.matrix = TrackMatrix::Translation(150, 100); // reaches 230, 130
        MovieFrame frame;
        frame.picture = QImage(200, 120, QImage::Format_RGB32);
        frame.textTracks = {track};
        // The canvas is the union of the picture and every track box: 0 to 230 across and 0 to 130
        // down.
        QCOMPARE(frame.Canvas(), QRect(0, 0, 230, 130));

        frame.picture = QImage();
        // With no picture, the canvas is the box alone, and the composed image has the box's size.
        QCOMPARE(frame.Canvas(), QRect(150, 100, 80, 30));
        QCOMPARE(frame.Compose().size(), QSize(80, 30));
    }

    // A frame shown smaller keeps each track where it is on the picture,
    // its box and its text shrunk alike; and a box is rendered at the size
    // it shows, so a huge one shown small costs what shows.
    void aScaledFrameShrinksThePictureAndTheTracksTogether()
    {
        // At half scale, the box from 60, 40 of 80 by 30 becomes 30, 20 of 40 by 15. Point 5, 55
        // stays outside it, on the picture.
        MovieFrame frame;
        frame.picture = QImage(200, 120, QImage::Format_RGB32);
        frame.picture.fill(kPicture);
        frame.textTracks = {RedOnBlack()};
        const QRect glyph = BoundsOf(frame.Compose(), kRed);
        const QImage half = frame.Compose(frame.Canvas(), 0.5);
        QCOMPARE(half.size(), QSize(100, 60));
        QCOMPARE(half.pixelColor(5, 55), kPicture);
        QVERIFY2(NearRect(BoundsWhere(half, [](const QColor &c) { return c.lightness() < 20; }), QRect(30, 20, 40, 15)),
                 qPrintable(RectText(BoundsWhere(half, [](const QColor &c) { return c.lightness() < 20; }))));
        // Scaling blends the glyph's edges, so red is found by thresholds and not by the exact
        // colour.
        const QRect halfGlyph = BoundsWhere(half, [](const QColor &c) { return c.red() > 200 && c.green() < 60; });
        const QRect expected(glyph.x() / 2, glyph.y() / 2, glyph.width() / 2, glyph.height() / 2);
        QVERIFY2(NearRect(halfGlyph, expected), qPrintable(RectText(halfGlyph) + " for " + RectText(glyph)));

        TextTrackProperties huge = RedOnBlack();
        huge.width = 20000;
        huge.height = 20000;
        huge.background = {0, 0, 65535};
        QImage target(1000, 1000, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&target);
        painter.scale(0.05, 0.05);
        // Resolution follows the painter's scale, 0.05 here and 1.0 once the transform is reset,
        // so the box is rendered at the size it shows.
        QCOMPARE(TextTrackPainter::Resolution(painter, huge), 0.05);
        painter.resetTransform();
        QCOMPARE(TextTrackPainter::Resolution(painter, huge), 1.0);
        frame.textTracks = {huge};
        const QImage small = frame.Compose(frame.Canvas(), 0.05);
        // The canvas reaches 60 plus 20000 across and 40 plus 20000 down; at 0.05 that is 1003 by
        // 1002. The blue box starts at 3, 2 and is 1000 wide and high.
        QCOMPARE(small.size(), QSize(1003, 1002));
        const QRect blue = BoundsOf(small, QColor(0, 0, 255));
        QVERIFY2(NearRect(blue, QRect(3, 2, 1000, 1000)), qPrintable(RectText(blue)));
    }

    // A box far larger than the picture (the editor takes sizes up to
    // 32767) shows in the picture exactly as a box that just covers it,
    // and only the part of it that reaches the frame is rendered.
    void aHugeBoxCostsOnlyWhatShows()
    {
        // The covering box runs from 10, 20 to the picture's right and bottom edges, 200 and 120.
        const QRect picture(0, 0, 200, 120);
        MovieFrame frame;
        frame.picture = QImage(picture.size(), QImage::Format_RGB32);
        frame.picture.fill(kPicture);
        TextTrackProperties covering = RedOnBlack();
        covering.matrix = TrackMatrix::Translation(10, 20);
        covering.width = 190; // to the picture's right and bottom edges
        covering.height = 100;
        frame.textTracks = {covering};
        const QImage expected = frame.Compose();
        QCOMPARE(expected.size(), picture.size());
        QVERIFY(!BoundsOf(expected, kRed).isEmpty());

        TextTrackProperties huge = covering;
        huge.width = 20000;
        huge.height = 20000;
        frame.textTracks = {huge};
        // The huge box grows the canvas to 10 plus 20000 by 20 plus 20000.
        QCOMPARE(frame.Canvas(), QRect(0, 0, 20010, 20020));
        // Composed over the picture's rectangle only, the huge box must look exactly like the box
        // that just covers it.
        QCOMPARE(frame.Compose(picture), expected);

        QImage target(picture.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&target);
        // VisiblePart is in box coordinates, limited to what reaches the painter's 200 by 120
        // target.
        const QRect part = TextTrackPainter::VisiblePart(painter, huge);
        QVERIFY2(part.contains(QRect(0, 0, 190, 100)) && part.width() <= 200 && part.height() <= 120,
                 qPrintable(RectText(part)));

        // Mirrored, the text goes to the box's far end and the picture
        // shows the part of the box there: its background alone.
        huge.matrix.FlipHorizontally(huge.width, huge.height);
        // Flipped, box column 0 maps to the far end, so the text moves out of sight and only the
        // background reaches the picture.
        frame.textTracks = {huge};
        const QImage flipped = frame.Compose(picture);
        QVERIFY(BoundsOf(flipped, kRed).isEmpty());
        QCOMPARE(BoundsOf(flipped, kBlack), QRect(10, 20, 190, 100));
        const QRect farEnd = TextTrackPainter::VisiblePart(painter, huge);
        // The visible part now ends at 19999, the box's last column, and it still holds no more
        // than the picture's size.
        QVERIFY2(farEnd.right() == 19999 && farEnd.width() <= 200 && farEnd.height() <= 120,
                 qPrintable(RectText(farEnd)));
    }
};

QTEST_MAIN(TestTextTrackPainter)
#include "tst_TextTrackPainter.moc"

/*
 * Checks that a PictureDecoder, asked for times in order, decodes onward from its last frame
 * instead of seeking. It may seek only when going back, or when jumping ahead past a keyframe. At
 * every time its picture must equal a one-shot DecodePicture of the same time. Its Opens() and
 * Seeks() counters show how much work was done, and the file must be opened only once.
 */
#include "platform/render/PictureDecoder.h"

#include <QTest>

namespace {

// Ten frames a second for four seconds, a keyframe every second, B-frames.
const QString kKeyframes = QStringLiteral(MOVIE_FIXTURES "/keyframes.mov");

}

class TestPictureDecoder : public QObject
{
    Q_OBJECT

private slots:
    void playingDecodesOnFromFrameToFrame_data()
    {
        // The fixture has ten frames a second, so a step of 0.1 is one frame; 0.04 gives each
        // frame two or three times, and 0.25 skips frames.
        QTest::addColumn<double>("step");
        QTest::newRow("one frame a step") << 0.1;
        QTest::newRow("frames shown twice or thrice") << 0.04;
        QTest::newRow("frames passed over") << 0.25;
    }

    void playingDecodesOnFromFrameToFrame()
    {
        // At ten frames a second over four seconds, 3.9 is the last frame's time, so it is the
        // picture expected past the end.
        const QImage last = DecodePicture(kKeyframes, 3.9, nullptr);
        QFETCH(double, step);
        PictureDecoder decoder(kKeyframes);
        QImage previous;
        // The time grows by adding steps, as the window's playback does.
        for (double seconds = 0; seconds < 4; seconds += step) {
            // A fresh error string on each step means a failure reports only that step's error.
            QString error;
            const QImage picture = decoder.Picture(seconds, &error);
            QVERIFY2(!picture.isNull(), qPrintable(error));
            // Seventeen significant digits print the summed time exactly; adding 0.1 again and
            // again drifts from round numbers.
            const QByteArray at = QByteArray::number(seconds, 'g', 17);
            QVERIFY2(picture == DecodePicture(kKeyframes, seconds, nullptr), at);
            // With steps shorter than a frame, two times in a row can fall on the same frame, so
            // only steps of a frame or more must give a new picture.
            if (step >= 0.1)
                QVERIFY2(picture != previous, at);
            previous = picture;
        }
        // Past the end the last frame stays.
        QCOMPARE(decoder.Picture(9, nullptr), last);
        QCOMPARE(decoder.Picture(4.5, nullptr), last);
        // The whole run, including the times past the end, must use the first open and no seek.
        QCOMPARE(decoder.Opens(), 1);
        QCOMPARE(decoder.Seeks(), 0);
    }

    void seeksOnlyBackwardsOrPastAKeyframeFarAhead_data()
    {
        // Keyframes fall at 0, 1, 2 and 3 seconds. Going from 1.8 to 2.3 crosses the keyframe at 2
        // but is near, so it decodes onward. Going from 0.1 to 3.5 is far and crosses keyframes,
        // so it seeks. Going from 0 to 0.95 crosses none and decodes onward. Every backward move
        // seeks.
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<bool>("seeks");
        QTest::newRow("the same time") << 1.5 << 1.5 << false;
        QTest::newRow("on within a second") << 1.05 << 1.95 << false;
        QTest::newRow("on to the next keyframe's frames") << 1.8 << 2.3 << false;
        QTest::newRow("back within the group") << 1.5 << 1.2 << true;
        QTest::newRow("back to the start") << 2.0 << 0.0 << true;
        QTest::newRow("far ahead past a keyframe") << 0.1 << 3.5 << true;
        QTest::newRow("far ahead, no keyframe between") << 0.0 << 0.95 << false;
    }

    void seeksOnlyBackwardsOrPastAKeyframeFarAhead()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(bool, seeks);
        PictureDecoder decoder(kKeyframes);
        QVERIFY(!decoder.Picture(from, nullptr).isNull());
        // The first call may or may not seek, so only seeks after it are counted.
        const int before = decoder.Seeks();
        const QImage picture = decoder.Picture(to, nullptr);
        QCOMPARE(decoder.Seeks() - before, seeks ? 1 : 0);
        QCOMPARE(picture, DecodePicture(kKeyframes, to, nullptr));
        QCOMPARE(decoder.Opens(), 1);
    }

    void aMovieWithoutPictureIsOpenedOnce()
    {
        PictureDecoder decoder(QStringLiteral(MOVIE_FIXTURES "/song.mov"));
        QString error;
        // A movie without a picture fails on every call but is not reopened, and the error names
        // the file and the cause.
        QVERIFY(decoder.Picture(0, &error).isNull());
        QVERIFY(decoder.Picture(0.5, &error).isNull());
        QCOMPARE(error, QString("The picture of \"song.mov\" cannot be shown: it has no picture."));
        QCOMPARE(decoder.Opens(), 1);

        // A missing file's error must name it in quotes and say that it cannot be opened.
        PictureDecoder missing(QStringLiteral(MOVIE_FIXTURES "/missing.mov"));
        QVERIFY(missing.Picture(0, &error).isNull());
        QVERIFY2(error.contains("\"missing.mov\" cannot be shown: it cannot be opened"), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestPictureDecoder)
#include "tst_PictureDecoder.moc"

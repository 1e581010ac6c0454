/*
 * Tests that ApplyTextTrackSettings copies a 24-item list of texts into a TextTrackProperties, and
 * that TrackNumberFromText reads track numbers. Each case starts from the Settings list, changes
 * one or a few items by index, runs Applied and checks the fields that result. The data-driven
 * case pairs an item index with a text and the value its field must hold. Its rows cover clamping,
 * truncation, code tables and surrounding blanks. Other cases show that the matrix is rebuilt on
 * every apply, and that an empty font or an unusable size leaves the track's own value in place.
 */
#include "platform/viewer/TextTrackSettings.h"

#include <QTest>

namespace {

// A preset's settings as Apply sends them, for track 3.
QStringList Settings()
{
    // Item 0 is the track number. By index, 1 is the font, 2 keyed, 3 drop shadow, 4–5 the shadow
    // offset, 6 its opacity, 7 the alignment code and 8–9 the position. Items 10–12, 13–15 and
    // 16–18 are the highlight, foreground and background colours, 19 the text size, 20–21 width
    // and height, 22 the transparency and 23 the graphics mode code.
    return {"3",     "DejaVu Sans", "0",  "1",     "2",     "3",     "255",   "2",
            "15",    "20",          "65535", "65535", "0",     "65535", "0",     "0",
            "13107", "13107",       "13107", "24",    "300",   "40",    "0",     "2"};
}

// Takes the properties by value, so each test can start from a default or a prepared track and
// compare the result with what it started from.
TextTrackProperties Applied(const QStringList &settings, TextTrackProperties properties = {})
{
    ApplyTextTrackSettings(settings, properties);
    return properties;
}

}

class TestTextTrackSettings : public QObject
{
    Q_OBJECT

private slots:
    void everyItemReachesItsField()
    {
        const TextTrackProperties p = Applied(Settings());
        QCOMPARE(p.fontName, QString("DejaVu Sans"));
        QCOMPARE(p.keyed, false);
        QCOMPARE(p.dropShadow, true);
        QCOMPARE(p.shadowOffsetX, int16_t(2));
        QCOMPARE(p.shadowOffsetY, int16_t(3));
        // Item 6 is 255, yet the stored opacity is 256: the 0–255 text is scaled onto a range that
        // ends at 256.
        QCOMPARE(p.shadowOpacity, uint16_t(256));
        // Alignment code 2 gives Centre.
        QCOMPARE(p.justification, TextJustification::Centre);
        QCOMPARE(p.matrix, TrackMatrix::Translation(15, 20));
        QCOMPARE(p.highlight, (Rgb16{65535, 65535, 0}));
        QCOMPARE(p.foreground, (Rgb16{65535, 0, 0}));
        QCOMPARE(p.background, (Rgb16{13107, 13107, 13107}));
        QCOMPARE(p.textSize, uint16_t(24));
        QCOMPARE(p.width, 300.0);
        QCOMPARE(p.height, 40.0);
        QCOMPARE(p.opColor, OpColorForTransparency(0));
        // Mode code 2 gives SrcCopy.
        QCOMPARE(p.graphicsMode, GraphicsMode::SrcCopy);
    }

    void codesMapToTheStoredValues_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("alignment left") << 7 << "1" << int(TextJustification::Left);
        QTest::newRow("alignment right") << 7 << "3" << int(TextJustification::Right);
        QTest::newRow("alignment unknown is left") << 7 << "7" << int(TextJustification::Left);
        QTest::newRow("mode dither copy") << 23 << "1" << int(GraphicsMode::DitherCopy);
        QTest::newRow("mode blend") << 23 << "3" << int(GraphicsMode::Blend);
        QTest::newRow("mode composition") << 23 << "9" << int(GraphicsMode::Composition);
        QTest::newRow("mode straight alpha blend") << 23 << "8" << int(GraphicsMode::StraightAlphaBlend);
        QTest::newRow("mode out of range") << 23 << "12" << int(GraphicsMode::DitherCopy);
        // "1.0" counts as exactly 1, so the item is read as a number, not compared as text.
        QTest::newRow("keyed only at exactly 1") << 2 << "1.0" << 1;
        QTest::newRow("keyed 2 is not set") << 2 << "2" << 0;
        // 128 of 255 becomes 129, and anything above 255 stops at 256.
        QTest::newRow("shadow opacity scaled to 256") << 6 << "128" << 129;
        QTest::newRow("shadow opacity above 255") << 6 << "900" << 256;
        // Text size drops the fraction and is held between 1 and 1000.
        QTest::newRow("text size as typed with a fraction") << 19 << "12.5" << 12;
        QTest::newRow("text size 0 is the smallest") << 19 << "0" << 1;
        QTest::newRow("text size beyond any picture") << 19 << "100000" << 1000;
        // Colour components are held between 0 and 65535, and a text with no number gives 0.
        QTest::newRow("colour above 16 bits") << 13 << "70000" << 65535;
        QTest::newRow("colour below 0") << 13 << "-4" << 0;
        QTest::newRow("colour with no number") << 13 << "red" << 0;
        // Transparency 50 gives the op colour a red of 32767, and values beyond 100 give 0.
        QTest::newRow("transparency half") << 22 << "50" << 32767;
        QTest::newRow("transparency beyond 100") << 22 << "250" << 0;
        // Apply sends a positive number with the blanks it was typed with.
        QTest::newRow("position typed with blanks") << 8 << " 15 " << 15;
        QTest::newRow("text size typed with blanks") << 19 << "  24" << 24;
        QTest::newRow("track width typed with blanks") << 20 << " 300" << 300;
    }

    void codesMapToTheStoredValues()
    {
        QFETCH(int, item);
        QFETCH(QString, text);
        QFETCH(int, expected);
        QStringList settings = Settings();
        settings[item] = text;
        const TextTrackProperties p = Applied(settings);
        // Collects every checked field keyed by its item index, so one lookup serves every row;
        // bools, enums and doubles are turned into int to share the map.
        const QMap<int, int> field = {{2, p.keyed},           {6, p.shadowOpacity},  {7, p.justification},
                                      {13, p.foreground.red}, {19, p.textSize},      {22, p.opColor.red},
                                      {23, p.graphicsMode},   {8, int(p.matrix.x)},  {20, int(p.width)}};
        QCOMPARE(field.value(item), expected);
    }

    // Apply can be pressed any number of times: a flipped, turned track
    // comes back to the plain translation of the settings.
    void theMatrixIsResetToThePosition()
    {
        TextTrackProperties turned;
        turned.matrix = TrackMatrix::Translation(5, 5);
        turned.matrix.FlipHorizontally(100, 20);
        turned.matrix.Rotate(33, 100, 20);
        // The prepared flip and rotation are discarded, and only the translation from items 8 and
        // 9 remains.
        QCOMPARE(Applied(Settings(), turned).matrix, TrackMatrix::Translation(15, 20));

        QStringList far = Settings();
        // A horizontal position of 1e9 stops at 32767, while a negative vertical position is kept
        // as it is.
        far[8] = "1e9";
        far[9] = "-20";
        QCOMPARE(Applied(far).matrix, TrackMatrix::Translation(32767, -20));
    }

    void emptyFontAndZeroSizeKeepWhatTheTrackHas()
    {
        TextTrackProperties before;
        before.fontName = "Helvetica";
        before.width = 640;
        before.height = 60;
        QStringList settings = Settings();
        // An empty font, a zero width and a height with no number each leave the value the track
        // already had.
        settings[1] = "";
        settings[20] = "0";
        settings[21] = "abc";
        const TextTrackProperties p = Applied(settings, before);
        QCOMPARE(p.fontName, QString("Helvetica"));
        QCOMPARE(p.width, 640.0);
        QCOMPARE(p.height, 60.0);
    }

    void trackNumbersAreReadTolerantly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("plain") << "3" << 3;
        // Any fraction and any text after the number are dropped. An empty text, a negative value
        // or one too large for a count all read as 0.
        QTest::newRow("with a fraction") << "2.9" << 2;
        QTest::newRow("trailing text") << "4 tracks" << 4;
        QTest::newRow("none") << "" << 0;
        QTest::newRow("negative") << "-1" << 0;
        QTest::newRow("beyond any count") << "1e30" << 0;
    }

    void trackNumbersAreReadTolerantly()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QCOMPARE(TrackNumberFromText(text), number);
    }
};

QTEST_MAIN(TestTextTrackSettings)
#include "tst_TextTrackSettings.moc"

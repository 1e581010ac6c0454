/*
 * Tests the preset chooser on the batch page. Picking a stored preset in PopupMenuB1 fills a
 * nine-field summary, two colour swatches and a read-only text field, and loads the same preset
 * into the editor's list and fields. BatchFixture adds preset rows and records message boxes.
 * Pressing UpdateButton1 fills the chooser, after which row 0 is "- Choose one -" and row n is the
 * nth preset added. The tests also cover going back to "- Choose one -", switching pages after
 * unsaved edits, a row deleted from the table and a failed query.
 */
#include "batch/PresetChooser.h"
#include "widgets/Canvas.h"
#include "widgets/TabPanel.h"
#include "platform/desktop/PictureLoader.h"
#include "presets/PresetList.h"
#include "tests/batch/BatchFixture.h"

using Style = QMap<QString, QString>;

namespace {

// The colour that fills a swatch, or "none" for a swatch of two colours.
QString SwatchColour(BatchFixture &f, const char *name)
{
    // The swatch's backdrop pixmap is turned into an image so single pixels can be read.
    const QImage image = f.window->Find<Canvas>(name)->Backdrop().toImage();
    // A swatch of the wrong size reports that size, so a failed comparison shows what went wrong.
    if (image.size() != QSize(48, 20))
        return "size " + QString::number(image.width()) + "x" + QString::number(image.height());
    // The top-left pixel is the reference; any other pixel that differs makes the swatch
    // two-coloured.
    const QColor corner = image.pixelColor(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != corner)
                return "none";
    // Only red, green and blue are compared; alpha is left out.
    return QString("%1,%2,%3").arg(corner.red()).arg(corner.green()).arg(corner.blue());
}

// The nine summary fields in the order the expected strings list them, from the flags to the
// alignment.
const char *const ValueNames[] = {"TextFieldB1",  "TextFieldB2",  "TextFieldB3",  "TextFieldB4", "TextFieldB5",
                                  "TextFieldB21", "TextFieldB22", "TextFieldB23", "TextFieldB24"};

QString SummaryText(BatchFixture &f)
{
    QStringList values;
    for (const char *name : ValueNames)
        values.append(f.Summary(name));
    // Joined with '|', so an empty summary reads as eight bars.
    return values.join('|');
}

void ShowPage(BatchFixture &f, int page)
{
    f.window->Find<TabPanel>("TabPanel1")->SetValue(page);
}

} // namespace

// The preset chooser: the summary of the chosen preset and its load into the
// style editor that the batch run reads.
class TestPresetChooser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { UseBuiltPictures(); }

    void summaryShowsTheStoredPreset_data()
    {
        QTest::addColumn<Style>("style");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("foreground");
        QTest::addColumn<QString>("background");
        // An empty style shows the defaults, for example 480 x 60 and size 12.
        QTest::newRow("new preset") << Style()
                                    << "No|No|No|No|No|480 x 60|(0,0)|12|Center" << "0,0,255" << "114,114,114";
        // With both TRRotateL and TRRotateR set, the rotation reads Left.
        QTest::newRow("every flag, left and right rotation")
            << Style{{"TRKeyed", "1"},    {"TXShadow", "1"},  {"TRFlipH", "1"},
                                      {"TRFlipV", "1"},    {"TRRotateL", "1"}, {"TRRotateR", "1"},
                                      {"TRRotateA1", "1"}, {"TXAlign", "1"},   {"TRDim1", "320"},
                                      {"TRDim2", "40"},    {"TXPos1", "15"},   {"TXPos2", "-7"},
                                      {"TXSize", "18.5"}, {"Col16B1", "65535"}, {"Col16B2", "400"},
                                      {"Col16B3", "x"},    {"Col16C1", "1"},   {"Col16C2", "0"},
                                      {"Col16C3", "65535"}}
            << "Yes|Yes|Yes|Yes|Left|320 x 40|(15,-7)|18.5|Left" << "255,20,0" << "1,0,255";
        QTest::newRow("right") << Style{{"TRRotateR", "1"}, {"TRRotateA1", "1"}, {"TXAlign", "3"}}
                               << "No|No|No|No|Right|480 x 60|(0,0)|12|Right" << "0,0,255" << "114,114,114";
        // Flags count only when they are exactly "1": "yes" and " 1" read No, and TXAlign 0 reads
        // N/A.
        QTest::newRow("angle, flags other than 1")
            << Style{{"TRRotateA1", "1"}, {"TRRotateA2", "45"}, {"TRKeyed", "yes"},
                                      {"TXShadow", " 1"}, {"TXAlign", "0"}}
            << "No|No|No|No|45 degrees|480 x 60|(0,0)|12|N/A" << "0,0,255" << "114,114,114";
        // Stored text is shown as it stands, so " 480" keeps its space and "big" stays a size.
        QTest::newRow("empty alignment, stored values as they stand")
            << Style{{"TXAlign", ""}, {"TRDim1", " 480"}, {"TXSize", "big"}}
            << "No|No|No|No|No| 480 x 60|(0,0)|big|N/A" << "0,0,255" << "114,114,114";
    }
    void summaryShowsTheStoredPreset()
    {
        QFETCH(Style, style);
        QFETCH(QString, summary);
        QFETCH(QString, foreground);
        QFETCH(QString, background);
        BatchFixture f;
        f.Add("First", "d1", "t1");
        // The preset text has spaces at both ends; the field and its tooltip must keep them.
        f.Add("Chosen", "d2", "t2", style, " Stamp me ");
        QVERIFY(f.window->Press("UpdateButton1"));
        // Row 2 is the second preset added, "Chosen".
        QVERIFY(SelectRow(f.Popup("PopupMenuB1"), 2));

        QCOMPARE(SummaryText(f), summary);
        QCOMPARE(SwatchColour(f, "CanvasColorB11"), foreground);
        QCOMPARE(SwatchColour(f, "CanvasColorB12"), background);
        QCOMPARE(f.Text("TextFieldB0"), " Stamp me ");
        QCOMPARE(f.Field("TextFieldB0").toolTip(), " Stamp me ");
        // The field is disabled, but its disabled palette keeps black text on white so the text
        // stays readable.
        QVERIFY(!f.Field("TextFieldB0").isEnabled());
        QCOMPARE(f.Field("TextFieldB0").palette().color(QPalette::Disabled, QPalette::Text), QColor(Qt::black));
        QCOMPARE(f.Field("TextFieldB0").palette().color(QPalette::Disabled, QPalette::Base), QColor(Qt::white));
        // The same preset is now loaded in the editor.
        QCOMPARE(SelectedRow(f.List()), 1);
        QCOMPARE(f.Text("TextFieldA1"), " Stamp me ");
        QCOMPARE(f.Text("NameFieldA1"), "Chosen");
    }

    // "- Choose one -" empties the summary and the swatches but keeps the text.
    void chooseOneEmptiesTheSummary()
    {
        BatchFixture f;
        f.Add("Logo", "d1", "t1", {}, "(c) Logo");
        QVERIFY(f.window->Press("UpdateButton1"));
        // Before any choice the summary is already empty.
        QCOMPARE(SummaryText(f), "||||||||");
        QVERIFY(SelectRow(f.Popup("PopupMenuB1"), 1));
        QVERIFY(SelectRow(f.Popup("PopupMenuB1"), 0));
        QCOMPARE(SummaryText(f), "||||||||");
        // NoColor.png is the picture both swatches show when nothing is chosen.
        const QImage none = PictureLoader::Resources().Picture("NoColor.png").toImage();
        QVERIFY(!none.isNull());
        QCOMPARE(f.window->Find<Canvas>("CanvasColorB11")->Backdrop().toImage(), none);
        QCOMPARE(f.window->Find<Canvas>("CanvasColorB12")->Backdrop().toImage(), none);
        QCOMPARE(f.Text("TextFieldB0"), "(c) Logo");
        QCOMPARE(SelectedRow(f.List()), 0); // the preset list keeps its selection
    }

    // Back on "Save/Export", the stored preset replaces what was edited and
    // not saved, also when another preset was selected meanwhile.
    void returningToTheBatchPageReloadsTheChosenPreset()
    {
        BatchFixture f;
        f.Add("B", "d1", "t1", {{"TXSize", "24"}, {"TRFlipH", "1"}}, "Bee");
        f.Add("C", "d2", "t2", {{"TXSize", "36"}}, "Sea");
        QVERIFY(f.window->Press("UpdateButton1"));
        // Page 1 holds the chooser and page 0 the editor; row 1 chooses B.
        ShowPage(f, 1);
        QVERIFY(SelectRow(f.Popup("PopupMenuB1"), 1));

        ShowPage(f, 0);
        // Edits on the editor page that are never saved.
        f.Field("ValueFieldA2").setText("99");
        f.Box("CheckBoxAT1").setChecked(false);
        ShowPage(f, 1);
        // Coming back restores B's stored TXSize 24 and its set TRFlipH box.
        QCOMPARE(f.Text("ValueFieldA2"), "24");
        QVERIFY(f.Box("CheckBoxAT1").isChecked());

        ShowPage(f, 0);
        // Selecting C in the editor loads its text "Sea"; returning to page 1 loads B again, the
        // preset the chooser still names.
        QVERIFY(SelectRow(f.List(), 1));
        QCOMPARE(f.Text("TextFieldA1"), "Sea");
        ShowPage(f, 1);
        QCOMPARE(SelectedRow(f.List()), 0);
        QCOMPARE(f.Text("TextFieldA1"), "Bee");
        QCOMPARE(f.Text("ValueFieldA2"), "24");
        QCOMPARE(f.Popup("PopupMenuB1").currentIndex(), 1);
    }

    void presetGoneFromTheTableShowsNoSummary()
    {
        BatchFixture f;
        const QString id = f.Add("Gone", "d1", "t1");
        QVERIFY(f.window->Press("UpdateButton1"));
        // The row is deleted after the chooser was filled, so the menu still offers it.
        QVERIFY(f.Db().SQLExecute("DELETE FROM Wmark WHERE ID=?", {id.toLongLong()}));
        QVERIFY(SelectRow(f.Popup("PopupMenuB1"), 1));
        QCOMPARE(SummaryText(f), "||||||||");
        QCOMPARE(f.boxes.texts, QStringList{PresetNotFoundMessage()});
        // Nothing is loaded, so the chooser names nothing a run would stamp.
        QCOMPARE(f.Popup("PopupMenuB1").currentIndex(), 0);
        QCOMPARE(SelectedRow(f.List()), -1);
        QCOMPARE(f.Text("TextFieldA1"), "");
    }

    void failedSelectShowsTheDatabaseErrorAndChangesNothing()
    {
        BatchFixture f;
        f.Add("Kept", "d1", "t1", {{"TRKeyed", "1"}}, "Kept text");
        f.Add("Other", "d2", "t2");
        QVERIFY(f.window->Press("UpdateButton1"));
        QVERIFY(SelectRow(f.Popup("PopupMenuB1"), 1));
        // The table is dropped after Kept is loaded, so the next choice's query fails.
        QVERIFY(f.Db().SQLExecute("DROP TABLE Wmark"));
        QVERIFY(SelectRow(f.Popup("PopupMenuB1"), 2));
        QCOMPARE(f.boxes.texts.size(), 1);
        QVERIFY2(f.boxes.texts.first().startsWith("Database Error: "), qPrintable(f.boxes.texts.first()));
        // Kept's TRKeyed still reads Yes; the failed choice changed nothing in the summary.
        QCOMPARE(f.Summary("TextFieldB1"), "Yes");
        QCOMPARE(f.Text("TextFieldB0"), "Kept text");
        QCOMPARE(SelectedRow(f.List()), 0);
        // The chooser goes back to the preset that the editor still holds.
        QCOMPARE(f.Popup("PopupMenuB1").currentIndex(), 1);
        QCOMPARE(f.Text("TextFieldA1"), "Kept text");
    }
};

SHELL_TEST_MAIN(TestPresetChooser)
#include "tst_PresetChooser.moc"

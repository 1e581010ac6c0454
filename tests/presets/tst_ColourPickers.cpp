/*
 * Tests the three colour pickers and the swatch timer. Each family's fields ColorFieldA<family>a–f
 * hold the 16-bit components in a–c and the 8-bit ones in d–f, and ColorButtonA<family> shows the
 * colour as its icon. A pick runs Color16 with the current 16-bit values and fills both sets of
 * fields and the swatch from the reply. The timer repaints each swatch from the 16-bit fields
 * alone. Stores, SetStores and Swatch read and write these controls for one family.
 */
#include "tests/presets/PresetFixture.h"

#include "presets/ColourPickers.h"

namespace {

QStringList Stores(PresetFixture &f, char family)
{
    QStringList texts;
    for (char component : {'a', 'b', 'c', 'd', 'e', 'f'})
        texts.append(f.Text(QString("ColorFieldA%1%2").arg(family).arg(component)));
    return texts;
}

void SetStores(PresetFixture &f, char family, const QStringList &texts)
{
    const char components[] = {'a', 'b', 'c', 'd', 'e', 'f'};
    // Writes only as many fields as texts are given, starting at a, so three texts leave d–f as
    // they were.
    for (int index = 0; index < texts.size(); ++index)
        f.Field(QString("ColorFieldA%1%2").arg(family).arg(components[index])).setText(texts[index]);
}

// The colour of a swatch button's icon, or an invalid colour when it has none.
QColor Swatch(PresetFixture &f, char family)
{
    const QIcon icon = f.Button(QString("ColorButtonA%1").arg(family)).icon();
    if (icon.isNull())
        return {};
    // Samples the centre pixel of a 46 by 22 pixmap.
    return icon.pixmap(QSize(46, 22)).toImage().pixelColor(23, 11);
}

ColourPickers &Pickers(PresetFixture &f)
{
    return *f.window->findChild<ColourPickers *>("ColourPickers");
}

} // namespace

// The colour pickers and the swatch timer.
class TestColourPickers : public QObject
{
    Q_OBJECT

private slots:
    // The chooser's reply goes into the 16-bit stores, its screen colour
    // into the 8-bit stores and the swatch; a cancel changes nothing.
    void pickers_data()
    {
        QTest::addColumn<char>("family");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("stores");
        QTest::addColumn<QColor>("swatch");
        const QStringList before{"1", "2", "3", "4", "5", "6"};
        QTest::newRow("blanks after commas") << '2' << "0, 32768, 65535"
                                             << QStringList{"0", "32768", "65535", "0", "181", "255"}
                                             << QColor(0, 181, 255);
        // Blanks inside a field are removed, so " 65 535 " is stored as 65535.
        QTest::newRow("blank inside a field") << '3' << " 65 535 ,1, 4 "
                                              << QStringList{"65535", "1", "4", "255", "1", "2"} << QColor(255, 1, 2);
        // With two fields the third 16-bit store is left empty. A field with no number is stored
        // as typed, and its 8-bit value is 0.
        QTest::newRow("two fields") << '2' << "100,400" << QStringList{"100", "400", "", "10", "20", "0"}
                                    << QColor(10, 20, 0);
        QTest::newRow("no numbers") << '3' << "x,y,z" << QStringList{"x", "y", "z", "0", "0", "0"} << QColor(0, 0, 0);
        QTest::newRow("highlight") << '1' << "9,16,25" << QStringList{"9", "16", "25", "3", "4", "5"}
                                   << QColor(3, 4, 5);
        // A cancel is an empty reply: every store keeps its value and the swatch stays without an
        // icon.
        QTest::newRow("cancel") << '2' << "" << before << QColor();
        QTest::newRow("cancel highlight") << '1' << "" << before << QColor();
    }

    void pickers()
    {
        QFETCH(char, family);
        QFETCH(QString, reply);
        QFETCH(QStringList, stores);
        QFETCH(QColor, swatch);
        PresetFixture f;
        SetStores(f, family, {"1", "2", "3", "4", "5", "6"});
        f.runner.Answer(ScriptNumber::Color16, reply);
        f.EnableEditor();
        f.runner.Clear();

        // Family 1 is driven through its handler directly, and the other families by a button
        // click.
        if (family == '1')
            Pickers(f).ColorButtonA1_Action();
        else
            f.Button(QString("ColorButtonA%1").arg(family)).click();
        QCOMPARE(f.ScriptsRun(), QList<int>{ScriptNumber::Color16});
        // The chooser opens on the three 16-bit stores, "1", "2" and "3".
        QCOMPARE(f.runner.ParametersOf(ScriptNumber::Color16), (QVariantList{"1", "2", "3"}));
        QCOMPARE(Stores(f, family), stores);
        QCOMPARE(Swatch(f, family), swatch);
    }

    // Empty stores open the chooser on the same fixed colour for every family.
    void emptyStoresStartFromAFixedColour()
    {
        PresetFixture f;
        SetStores(f, '3', {"", "", ""});
        f.EnableEditor();
        f.runner.Clear();
        f.Button("ColorButtonA3").click();
        // Empty 16-bit stores send 65535, 0 and 32896.
        QCOMPARE(f.runner.ParametersOf(ScriptNumber::Color16), (QVariantList{"65535", "0", "32896"}));
    }

    // Every second the three swatches show the 16-bit stores; the 8-bit
    // stores are not read or changed.
    void timerPaintsTheStores()
    {
        PresetFixture f;
        SetStores(f, '1', {"65535", "65535", "0", "7", "7", "7"});
        SetStores(f, '2', {"0", "0", "65535", "8", "8", "8"});
        SetStores(f, '3', {"13107", "", "x", "9", "9", "9"});
        // Waits for a timer tick. The other two swatches are compared without waiting, so the same
        // tick must paint all three.
        QTRY_COMPARE(Swatch(f, '2'), QColor(0, 0, 255));
        QCOMPARE(Swatch(f, '1'), QColor(255, 255, 0));
        // An empty component or one with no number paints as 0, so 13107, "" and "x" show as 114,
        // 0 and 0.
        QCOMPARE(Swatch(f, '3'), QColor(114, 0, 0));
        // The 8-bit stores still hold their 8s, so the timer leaves them unchanged.
        QCOMPARE(Stores(f, '2').mid(3), (QStringList{"8", "8", "8"}));
    }
};

SHELL_TEST_MAIN(TestColourPickers)
#include "tst_ColourPickers.moc"

/*
 * Checks the table of style settings against the Wmark columns and the controls of Window1, then
 * checks BuildTextTrackSettings, which turns the editor's controls into a 24-item list: the track
 * number first, then items 1 to 23. Put sets a control with its signals blocked, and FillEditor
 * gives every setting a distinct value, so each case sees the builder's own rules and not the
 * editor's couplings. rulesAndFallbacks changes one control on that filled editor and reads back
 * the one item it feeds.
 */
#include "tests/presets/PresetFixture.h"

#include "presets/StyleTable.h"
#include "presets/TextTrackSettingsBuilder.h"

#include <QSignalBlocker>

namespace {

// Sets a control without running its couplings, so that each case shows the
// builder alone: "1" checks a check box, anything else unchecks it.
void Put(PresetFixture &f, const QString &control, const QString &text)
{
    // A name that finds a check box is treated as one; any other name is looked up as a line edit.
    if (auto *box = f.window->Find<QCheckBox>(control)) {
        // Blocked signals keep the couplings from changing other controls, for example Keyed
        // zeroing the transparency.
        const QSignalBlocker blocker(box);
        box->setChecked(text == "1");
        return;
    }
    QLineEdit &field = f.Field(control);
    const QSignalBlocker blocker(&field);
    field.setText(text);
}

// An editor in which every setting holds a value of its own.
void FillEditor(PresetFixture &f)
{
    // Distinct values, some with blanks, show which items are trimmed: the font and mode go out as
    // typed, while the alignment " 3 " goes out as 3.
    const std::pair<const char *, const char *> values[] = {
        {"ValueFieldA12", " Zapfino "}, {"CheckBoxA3", "1"},       {"CheckBoxA4", "0"},
        {"ValueFieldA9", "4"},          {"ValueFieldA10", "5"},     {"ValueFieldA11", "6"},
        {"ValueFieldA7", " 3 "},        {"ValueFieldA5", "8"},      {"ValueFieldA6", "9"},
        {"ColorFieldA1a", "110"},       {"ColorFieldA1b", "111"},   {"ColorFieldA1c", "112"},
        {"ColorFieldA2a", "113"},       {"ColorFieldA2b", "114"},   {"ColorFieldA2c", "115"},
        {"ColorFieldA3a", "116"},       {"ColorFieldA3b", "117"},   {"ColorFieldA3c", "118"},
        {"ValueFieldA2", "19"},         {"ValueFieldA3", "200"},    {"ValueFieldA4", "21"},
        {"ValueFieldA1", "22"},         {"ValueFieldA8", " 7"},     {"CheckBoxAT1", "1"},
        {"CheckBoxAT5", "1"},           {"ValueFieldA13", "45"}};
    for (const auto &[control, text] : values)
        Put(f, control, text);
}

} // namespace

// The one table of the watermark style and the builder of TextTrackSettings
// that reads the editor through it.
class TestStyleTable : public QObject
{
    Q_OBJECT

private slots:
    // The table names the database's 28 style columns in their order, sends
    // each of the items 1 to 23 exactly once, and names real controls.
    void tableMatchesTheDatabaseAndTheWindow()
    {
        PresetFixture f;
        const auto info = f.Db().SQLSelect("PRAGMA table_info(Wmark)");
        QStringList databaseColumns;
        for (const QStringList &row : info->rows)
            databaseColumns.append(row[info->ColumnIndex("name")]);
        const int first = databaseColumns.indexOf("TXFont");
        QCOMPARE(PresetTable::StyleColumns(), databaseColumns.mid(first, 28));
        QCOMPARE(databaseColumns[first + 27], "TRRotateA2");

        QList<int> items;
        for (const StyleSetting &setting : StyleSettings()) {
            const Window1 &window = *f.window;
            // Each setting names its control as a pointer-to-member of Window1, either a check box
            // or a field; that member and any menu must be set in a built window.
            const QObject *control = setting.control.box ? static_cast<QObject *>(window.*setting.control.box)
                                                         : window.*setting.control.field;
            QVERIFY(control != nullptr);
            if (setting.menu != nullptr)
                QVERIFY(window.*setting.menu != nullptr);
            if (setting.send != SendRule::Unsent)
                items.append(int(setting.item));
        }
        // Sorting and comparing with 1 to 23 catches an item that is missing as well as one sent
        // twice.
        std::sort(items.begin(), items.end());
        QList<int> expected;
        for (int item = 1; item <= 23; ++item)
            expected.append(item);
        QCOMPARE(items, expected);
    }

    // Each item comes from its own control, the track number first; the
    // flips and the angle are not in the list.
    void buildsTheItemsInOrder()
    {
        PresetFixture f;
        FillEditor(f);
        const QStringList expected{"3",   " Zapfino ", "1",   "0",   "4",   "5",   "6",   "3",
                                   "8",   "9",         "110", "111", "112", "113", "114", "115",
                                   "116", "117",       "118", "19",  "200", "21",  "22",  " 7"};
        QCOMPARE(BuildTextTrackSettings(3, *f.window), expected);
        // Track 0 still goes out first, as 0.
        QCOMPARE(BuildTextTrackSettings(0, *f.window).first(), "0");
    }

    // Size falls back to 12 for 0, -3, abc, empty and 14pt, but keeps 12.5, and " 14 " goes out
    // with its blanks. Empty track sizes give 0; a negative position or transparency gives 0.
    // Empty colour fields take defaults, such as 65535 for highlight red and 13107 for background
    // green, while odd or blank colour text goes out as it stands. The alignment is trimmed; the
    // mode and font are not.
    void rulesAndFallbacks_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("sent");
        QTest::newRow("size 0") << "ValueFieldA2" << "0" << 19 << "12";
        QTest::newRow("size -3") << "ValueFieldA2" << "-3" << 19 << "12";
        QTest::newRow("size abc") << "ValueFieldA2" << "abc" << 19 << "12";
        QTest::newRow("size empty") << "ValueFieldA2" << "" << 19 << "12";
        QTest::newRow("size 12.5") << "ValueFieldA2" << "12.5" << 19 << "12.5";
        QTest::newRow("size with text after") << "ValueFieldA2" << "14pt" << 19 << "12";
        QTest::newRow("size with blanks kept") << "ValueFieldA2" << " 14 " << 19 << " 14 ";
        QTest::newRow("track width empty") << "ValueFieldA3" << "" << 20 << "0";
        QTest::newRow("track height empty") << "ValueFieldA4" << "" << 21 << "0";
        QTest::newRow("position -20") << "ValueFieldA5" << "-20" << 8 << "0";
        QTest::newRow("position 15") << "ValueFieldA6" << "15" << 9 << "15";
        QTest::newRow("shadow offset 0") << "ValueFieldA9" << "0" << 4 << "0";
        QTest::newRow("transparency -1") << "ValueFieldA1" << "-1" << 22 << "0";
        QTest::newRow("transparency 0.5") << "ValueFieldA1" << "0.5" << 22 << "0.5";
        QTest::newRow("alignment trimmed") << "ValueFieldA7" << "  2 " << 7 << "2";
        QTest::newRow("mode as it stands") << "ValueFieldA8" << " 9 " << 23 << " 9 ";
        QTest::newRow("font as it stands") << "ValueFieldA12" << "" << 1 << "";
        QTest::newRow("highlight red empty") << "ColorFieldA1a" << "" << 10 << "65535";
        QTest::newRow("highlight blue empty") << "ColorFieldA1c" << "" << 12 << "0";
        QTest::newRow("foreground blue empty") << "ColorFieldA2c" << "" << 15 << "65535";
        QTest::newRow("background green empty") << "ColorFieldA3b" << "" << 17 << "13107";
        QTest::newRow("colour odd") << "ColorFieldA2a" << " x7 " << 13 << " x7 ";
        QTest::newRow("colour blank") << "ColorFieldA3c" << " " << 18 << " ";
        QTest::newRow("keyed off") << "CheckBoxA3" << "0" << 2 << "0";
        QTest::newRow("shadow on") << "CheckBoxA4" << "1" << 3 << "1";
    }

    void rulesAndFallbacks()
    {
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(int, item);
        QFETCH(QString, sent);
        PresetFixture f;
        FillEditor(f);
        // Only this control changes; every other keeps its FillEditor value.
        Put(f, control, text);
        const QStringList settings = BuildTextTrackSettings(5, *f.window);
        // Each case still yields 24 items, so a fallback never drops an item.
        QCOMPARE(settings.size(), 24);
        QCOMPARE(settings[item], sent);
    }
};

SHELL_TEST_MAIN(TestStyleTable)
#include "tst_StyleTable.moc"

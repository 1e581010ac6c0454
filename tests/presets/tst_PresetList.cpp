/*
 * Tests the preset table and the preset list's handlers through a PresetFixture. Rows are added
 * straight to the Wmark table, "UpdateButton1" reloads the list and the chooser pop-up, and
 * selecting a list row loads that preset into the editor's fields, pop-ups and check boxes. Most
 * tests then read the controls back by object name and compare them with the stored row, or read
 * the row back after Save. Errors are seen through the fixture's recorded message boxes, so each
 * test checks both what was shown and what was left unchanged.
 */
#include "presets/PresetList.h"
#include "platform/desktop/Fonts.h"
#include "tests/presets/PresetFixture.h"
#include "tests/support/PopupRows.h"

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Expected when the row a list item points at is no longer in the table; it is compared exactly as
// typed, spelling included.
const QString NotFound = "An error has occured.  The selected account cannot be found.";

// The state of the controls that the load's cascade reaches: a check box
// shows x (checked) or o, followed by # when disabled.
QString EditorState(PresetFixture &f)
{
    // Encodes one check box as "x" or "o", followed by "#" when it is disabled: a checked, enabled
    // box gives "x" and an unchecked, disabled one gives "o#".
    auto box = [&](const char *name) {
        return QString(f.Box(name).isChecked() ? "x" : "o") + (f.Enabled(name) ? "" : "#");
    };
    // All the coupled states go into one line, so a single QCOMPARE shows every difference at
    // once. The angle reads "hidden" or "shown:" plus its text, as in "angle=shown:45", and mode
    // tells whether PopupMenuA2 is enabled.
    return QString("keyed=%1 L=%2 R=%3 A=%4 angle=%5 mode=%6 transparency=%7")
        .arg(box("CheckBoxA3"), box("CheckBoxAT3"), box("CheckBoxAT4"), box("CheckBoxAT5"),
             f.Control("ValueFieldA13").isHidden() ? "hidden" : "shown:" + f.Text("ValueFieldA13"),
             f.Enabled("PopupMenuA2") ? "on" : "off", f.Text("ValueFieldA1"));
}

} // namespace

// The preset record, the list reload, the load of a preset into the editor
// and the editor's reset.
class TestPresetList : public QObject
{
    Q_OBJECT

private slots:
    // Each row traces a moment and a tick count into the name. For 2026-03-04 10:05:07 and 123456
    // ticks, "20260304" is followed by minute "5", second "7" and ticks "456", which gives
    // "2026030457456".
    void internalName_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<quint64>("ticks");
        QTest::addColumn<QString>("name");
        // No hour, no leading zeros in the minute and second, the last three tick digits.
        QTest::newRow("single digits") << QDateTime({2026, 3, 4}, {10, 5, 7}) << quint64(123456) << "2026030457456";
        // The two adjacent literals join into "202612315958001": minute 59 and second 58, then
        // 90001 ticks give "001", so the tick part keeps three digits with leading zeros.
        QTest::newRow("two digits") << QDateTime({2026, 12, 31}, {23, 59, 58}) << quint64(90001) << "20261231595800" "1";
        // Hour 0 leaves no trace, minute and second each give "0", and 1000 ticks leave "000".
        QTest::newRow("midnight") << QDateTime({2026, 1, 1}, {0, 0, 0}) << quint64(1000) << "2026010100000";
        // 42 ticks are padded to "042", after minute "30" and second "0".
        QTest::newRow("few ticks") << QDateTime({2026, 1, 1}, {7, 30, 0}) << quint64(42) << "2026010130042";
    }

    void internalName()
    {
        QFETCH(QDateTime, moment);
        QFETCH(quint64, ticks);
        QFETCH(QString, name);
        // InternalName is a static of PresetTable, so it is checked without a database or a
        // window.
        QCOMPARE(PresetTable::InternalName(moment, ticks), name);
    }

    // A new row's values, and what the editor shows when it is loaded.
    void newPresetLoadsWithTheDefaultStyle()
    {
        PresetFixture f;
        const QDateTime moment({2026, 5, 6}, {14, 3, 9});
        PresetTable table(f.Db());
        // The name and the text are trimmed on insert. 14:03:09 with 777123 ticks gives the
        // internal name "2026050639123", which is checked below.
        QVERIFY(table.InsertNew("  Logo ", " (c) Me  ", moment, 777123));

        const auto stored = f.Db().SQLSelect("SELECT * FROM Wmark");
        QCOMPARE(stored->rows.size(), 1);
        const QString id = stored->rows.first()[stored->ColumnIndex("ID")];
        const QMap<QString, QString> row = f.Row(id);
        QCOMPARE(row["Name"], "2026050639123");
        QCOMPARE(row["Nickname"], "Logo");
        QCOMPARE(row["Txt"], "(c) Me");
        QCOMPARE(row["theDate"], PresetTable::KeyDate(moment));
        QCOMPARE(row["theTime"], PresetTable::KeyTime(moment));
        // The stored time keeps minutes and seconds as two digits and carries no time-zone
        // abbreviation.
        QVERIFY(row["theTime"].contains("03:09"));
        QVERIFY(!row["theTime"].contains(moment.timeZoneAbbreviation()));
        // StyleColumns and NewStyleValues are parallel lists, compared index by index.
        for (int index = 0; index < PresetTable::StyleColumns().size(); ++index)
            QCOMPARE(row[PresetTable::StyleColumns()[index]], PresetTable::NewStyleValues()[index]);
        // coalesce returns NULL only when every z column is NULL, so a count of "1" shows that all
        // nine are left empty in the one row.
        QCOMPARE(f.Db().SQLSelect("SELECT count(*) FROM Wmark WHERE coalesce(z1,z2,z3,z4,z5,z6,z7,z8,z9) IS NULL")
                     ->rows.first().first(),
                 "1");

        QVERIFY(f.window->Press("UpdateButton1"));
        QVERIFY(SelectRow(f.List(), 0));
        QCOMPARE(f.Text("NameFieldA1"), "Logo");
        QCOMPARE(f.Text("TextFieldA1"), "(c) Me");
        // The text field also carries the loaded text as its tooltip.
        QCOMPARE(f.Field("TextFieldA1").toolTip(), "(c) Me");
        QCOMPARE(f.Text("AddressField1"), "2026050639123");
        QCOMPARE(f.Text("DateField1"), PresetTable::KeyDate(moment));
        QCOMPARE(f.Text("TimeField1"), PresetTable::KeyTime(moment));
        QCOMPARE(f.Popup("PopupMenuA3").currentText(), "Helvetica");
        QCOMPARE(f.Popup("PopupMenuA1").currentIndex(), 2);
        QCOMPARE(f.Text("ValueFieldA7"), "2");
        QCOMPARE(f.Popup("PopupMenuA2").currentIndex(), 0);
        QCOMPARE(f.Text("ValueFieldA8"), "5");
        const QStringList texts{"ValueFieldA2", "ValueFieldA3", "ValueFieldA4", "ValueFieldA5", "ValueFieldA6",
                                "ColorFieldA1a", "ColorFieldA1b", "ColorFieldA1c", "ColorFieldA2a", "ColorFieldA2b",
                                "ColorFieldA2c", "ColorFieldA3a", "ColorFieldA3b", "ColorFieldA3c"};
        QStringList values;
        for (const QString &name : texts)
            values.append(f.Text(name));
        QCOMPARE(values, (QStringList{"12", "480", "60", "0", "0", "65535", "65535", "0", "0", "0", "65535",
                                      "13107", "13107", "13107"}));
        QCOMPARE(EditorState(f), "keyed=o L=o R=o A=o angle=hidden mode=on transparency=0");
        // After a successful load the commands that act on the loaded preset are enabled; clearing
        // the selection disables them again.
        for (const char *name : {"SetButtonA1", "CheckBoxA1", "ApplyButtonA1", "SaveButtonA1"})
            QVERIFY2(f.Enabled(name), name);
        QVERIFY(f.boxes.texts.isEmpty());
    }

    void reloadWithNoPresets()
    {
        PresetFixture f;
        QSignalSpy chooserChanges(&f.Popup("PopupMenuB1"), &QComboBox::currentIndexChanged);
        for (int press = 1; press <= 2; ++press) {
            QVERIFY(f.window->Press("UpdateButton1"));
            QCOMPARE(f.List().topLevelItemCount(), 0);
            QCOMPARE(Rows(f.Popup("PopupMenuB1")), QStringList{"- Choose one -"});
            QCOMPARE(f.Popup("PopupMenuB1").currentIndex(), 0);
            // The count rises on the second press as well, although the chooser already stood on
            // row 0, so each reload passes through another index before it settles on row 0.
            QCOMPARE(chooserChanges.size(), press); // once per reload, for row 0
        }
        QVERIFY(f.boxes.texts.isEmpty());
    }

    // A list query that fails is reported; the list and the chooser are left
    // empty but for "- Choose one -".
    void reloadReportsAFailedQuery()
    {
        PresetFixture f;
        f.Add("P", "d", "t");
        // Renaming the table makes the list query fail with SQLite error 1 while the database
        // stays open.
        QVERIFY(f.Db().SQLExecute("ALTER TABLE Wmark RENAME TO Gone"));
        QVERIFY(f.window->Press("UpdateButton1"));
        QCOMPARE(f.boxes.texts, QStringList{"Database Error: 1\n\nno such table: Wmark"});
        QCOMPARE(f.List().topLevelItemCount(), 0);
        QCOMPARE(Rows(f.Popup("PopupMenuB1")), QStringList{"- Choose one -"});
        QCOMPARE(f.Popup("PopupMenuB1").currentIndex(), 0);
    }

    // Rows keep the database's order, carry their hidden cells, and the
    // chooser names list row k-1 at row k; the reload selects no row and
    // leaves the editor as it was.
    // A handler reports the error of the database it was given, not the
    // application's, which here holds an error of its own.
    void aFailureIsReportedFromTheHandlersOwnDatabase()
    {
        PresetFixture f;
        // This statement fails on purpose. It leaves an error on the application's database, and
        // that error must not be the one reported.
        QVERIFY(!f.Db().SQLExecute("DELETE FROM Elsewhere"));
        QTemporaryDir dir;
        Database empty;
        // A separate file with its own key and no Wmark table, so only its own query error can
        // explain the message.
        empty.SetEncryptionKey("a key of its own");
        empty.SetDatabaseFile(dir.filePath("Empty.db"));
        QVERIFY(empty.CreateDatabaseFile());
        // The handler is built on the window with this database and is run directly rather than
        // through the button.
        PresetList presets(*f.window, empty);
        presets.UpdateButton1_Action();
        QCOMPARE(f.boxes.texts, QStringList{"Database Error: 1\n\nno such table: Wmark"});
    }

    void reloadFillsTheListAndTheChooser()
    {
        PresetFixture f;
        // The quotes in the name and the text check that the list cells keep them. The returned ID
        // is expected in the last cell.
        const QString b = f.Add("Bob's \"best\"", "1/2/26", "10:00:00", {}, "It's \"here\"");
        f.Add("Alpha", "1/2/26", "10:00:01");
        f.Add("Zed", "1/3/26", "09:00:00");
        QVERIFY(f.window->Press("UpdateButton1"));
        QCOMPARE(f.List().topLevelItemCount(), 3);
        const QTreeWidgetItem &first = *f.List().topLevelItem(0);
        QStringList cells;
        // Each row has six cells: the nickname, a "name-" form of it, the text, the date, the time
        // and the ID.
        for (int cell = 0; cell < 6; ++cell)
            cells.append(first.text(cell));
        QCOMPARE(cells, (QStringList{"Bob's \"best\"", "name-Bob's \"best\"", "It's \"here\"", "1/2/26", "10:00:00", b}));
        QCOMPARE(Rows(f.Popup("PopupMenuB1")), (QStringList{"- Choose one -", "Bob's \"best\"", "Alpha", "Zed"}));

        // Loading "Zed" and moving the chooser first lets the second reload show what it resets
        // and what it keeps.
        QVERIFY(SelectRow(f.List(), 2));
        QCOMPARE(f.Text("NameFieldA1"), "Zed");
        QVERIFY(SelectRow(f.Popup("PopupMenuB1"), 3));
        QSignalSpy listChanges(&f.List(), &QTreeWidget::itemSelectionChanged);
        QVERIFY(f.window->Press("UpdateButton1"));
        // The selection is dropped without emitting itemSelectionChanged, so no load or reset runs
        // and the editor keeps "Zed".
        QCOMPARE(listChanges.size(), 0);
        QCOMPARE(SelectedRow(f.List()), -1);
        QCOMPARE(f.Popup("PopupMenuB1").currentIndex(), 0);
        QCOMPARE(f.Text("NameFieldA1"), "Zed");
        QVERIFY(f.Enabled("SaveButtonA1"));
    }

    // The hidden codes follow their pop-up menus through the handlers, also
    // when a menu already stood on row 0.
    void clearingTheSelectionResetsTheEditor()
    {
        PresetFixture f;
        // Every column here differs from the reset defaults, so each default read back below
        // proves that the reset wrote it.
        f.Add("Busy", "d", "t",
              {{"TXFont", "Zapfino"}, {"TXShadow", "1"}, {"TXAlign", "3"}, {"TRMode", "0"}, {"TXSize", "40"},
               {"TRDim1", "100"}, {"TRDim2", "20"}, {"TXPos1", "5"}, {"TXPos2", "6"}, {"Col16A1", "1"},
               {"Col16B3", "2"}, {"Col16C2", "3"}, {"TRFlipH", "1"}, {"TRFlipV", "1"}, {"TRRotateR", "1"},
               {"TRRotateA2", "90"}});
        QVERIFY(f.window->Press("UpdateButton1"));
        QVERIFY(SelectRow(f.List(), 0));
        QCOMPARE(f.Text("ValueFieldA12"), "Zapfino");
        for (const char *name : {"ValueFieldA1", "ValueFieldA9", "ValueFieldA10", "ValueFieldA11"})
            f.Field(name).setText("9");
        for (const char *store : {"ValueFieldA7", "ValueFieldA8", "ValueFieldA12"})
            f.Field(store).setText("stale");

        // Clearing the selection runs the reset. The code fields follow their pop-ups back to the
        // defaults, including ValueFieldA8, although the row's TRMode "0" already had PopupMenuA2
        // on row 0.
        QVERIFY(SelectRow(f.List(), -1));
        QCOMPARE(f.Text("ValueFieldA7"), "1");
        QCOMPARE(f.Text("ValueFieldA8"), "5");
        QCOMPARE(f.Text("ValueFieldA12"), "Helvetica");
        QStringList texts;
        for (const char *name : {"NameFieldA1", "TextFieldA1", "DateField1", "TimeField1", "AddressField1",
                                 "ValueFieldA1", "ValueFieldA2", "ValueFieldA3", "ValueFieldA4", "ValueFieldA5",
                                 "ValueFieldA6", "ValueFieldA9", "ValueFieldA10", "ValueFieldA11", "ValueFieldA13",
                                 "ColorFieldA1a", "ColorFieldA1b", "ColorFieldA1c", "ColorFieldA2a", "ColorFieldA2b",
                                 "ColorFieldA2c", "ColorFieldA3a", "ColorFieldA3b", "ColorFieldA3c"})
            texts.append(f.Text(name));
        // Texts come back empty, and the numbers fall back to the values a new preset stores, such
        // as size "12" and the "65535" colours.
        QCOMPARE(texts, (QStringList{"", "", "", "", "", "0", "12", "480", "60", "0", "0", "0", "0", "0", "0",
                                     "65535", "65535", "0", "0", "0", "65535", "13107", "13107", "13107"}));
        for (const char *name : {"CheckBoxA3", "CheckBoxA4", "CheckBoxAT1", "CheckBoxAT2", "CheckBoxAT3",
                                 "CheckBoxAT4", "CheckBoxAT5"})
            QVERIFY2(!f.Box(name).isChecked(), name);
        // The transform boxes end enabled as well as unchecked, whatever the loaded rotation flags
        // had disabled.
        for (const char *name : {"CheckBoxAT1", "CheckBoxAT2", "CheckBoxAT3", "CheckBoxAT4", "CheckBoxAT5"})
            QVERIFY2(f.Enabled(name), name);
        // With no preset loaded, the commands that act on one are disabled.
        for (const char *name : {"SetButtonA1", "CheckBoxA1", "ApplyButtonA1", "SaveButtonA1"})
            QVERIFY2(!f.Enabled(name), name);
        QVERIFY(f.Control("ValueFieldA13").isHidden());
    }

    // Every column goes into its own control: each holds a value of its
    // own, so two swapped columns cannot pass. The shadow columns are kept
    // as they were.
    void loadPutsEachColumnInItsControl()
    {
        PresetFixture f;
        // Each column gets a distinct value, the shadow offsets included, so a value that lands in
        // the wrong control shows up.
        f.Add("Each", "d", "t",
              {{"TXFont", "Zapfino"},    {"TXShadow", "1"},     {"TXSwOff1", "71"},    {"TXSwOff2", "72"},
               {"TXSwTr", "73"},         {"TXAlign", "3"},      {"TXPos1", "11"},      {"TXPos2", "12"},
               {"Col16A1", "1001"},      {"Col16A2", "1002"},   {"Col16A3", "1003"},   {"Col16B1", "1004"},
               {"Col16B2", "1005"},      {"Col16B3", "1006"},   {"Col16C1", "1007"},   {"Col16C2", "1008"},
               {"Col16C3", "1009"},      {"TXSize", "13"},      {"TRDim1", "481"},     {"TRDim2", "61"},
               {"TRMode", "4"},          {"TRKeyed", "0"},      {"TRFlipH", "1"},      {"TRFlipV", "0"},
               {"TRRotateL", "0"},       {"TRRotateR", "1"},    {"TRRotateA1", "0"},   {"TRRotateA2", "37"}});
        QVERIFY(f.window->Press("UpdateButton1"));
        QVERIFY(SelectRow(f.List(), 0));

        // ValueFieldA9 to A11 read "0" although TXSwOff1, TXSwOff2 and TXSwTr hold 71 to 73, and
        // ValueFieldA13 shows 37 although TRRotateA1 is "0".
        const QMap<QString, QString> fields{
            {"ValueFieldA12", "Zapfino"}, {"ValueFieldA9", "0"},        {"ValueFieldA10", "0"},
            {"ValueFieldA11", "0"},       {"ValueFieldA7", "3"},        {"ValueFieldA5", "11"},
            {"ValueFieldA6", "12"},       {"ColorFieldA1a", "1001"},    {"ColorFieldA1b", "1002"},
            {"ColorFieldA1c", "1003"},    {"ColorFieldA2a", "1004"},    {"ColorFieldA2b", "1005"},
            {"ColorFieldA2c", "1006"},    {"ColorFieldA3a", "1007"},    {"ColorFieldA3b", "1008"},
            {"ColorFieldA3c", "1009"},    {"ValueFieldA2", "13"},       {"ValueFieldA3", "481"},
            {"ValueFieldA4", "61"},       {"ValueFieldA8", "4"},        {"ValueFieldA13", "37"}};
        // Comparing "name=value" strings makes a failure report which control was wrong.
        for (auto it = fields.begin(); it != fields.end(); ++it)
            QCOMPARE(it.key() + "=" + f.Text(it.key()), it.key() + "=" + it.value());
        QCOMPARE(f.Popup("PopupMenuA1").currentIndex(), 3);
        QCOMPARE(f.Popup("PopupMenuA2").currentIndex(), 4);
        QCOMPARE(f.Popup("PopupMenuA3").currentText(), "Zapfino");
        const QMap<QString, bool> boxes{{"CheckBoxA4", true},   {"CheckBoxA3", false},  {"CheckBoxAT1", true},
                                        {"CheckBoxAT2", false}, {"CheckBoxAT3", false}, {"CheckBoxAT4", true},
                                        {"CheckBoxAT5", false}};
        // Exactly three boxes end checked, one for each of the three flag columns set to "1".
        for (auto it = boxes.begin(); it != boxes.end(); ++it)
            QVERIFY2(f.Box(it.key()).isChecked() == it.value(), qPrintable(it.key()));
    }

    void loadRunsTheCouplingsInColumnOrder_data()
    {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("state");
        // "Rotate Angle" comes after "Keyed": it unchecks "Keyed" and enables the mode again.
        QTest::newRow("keyed and rotate angle")
            << QStringList{"TRKeyed", "TRRotateA1"} << "keyed=o L=o# R=o# A=x angle=shown:45 mode=on transparency=0";
        // Keyed alone disables the mode pop-up and takes the transparency from 7 to 0.
        QTest::newRow("keyed") << QStringList{"TRKeyed"} << "keyed=x L=o R=o A=o angle=hidden mode=off transparency=0";
        // "Rotate L" disables "Rotate Angle", which is then checked all the same.
        QTest::newRow("rotate left and angle")
            << QStringList{"TRRotateL", "TRRotateA1"} << "keyed=o L=x# R=o# A=x# angle=shown:45 mode=on transparency=7";
        // No column is set to "1". "yes" in TRFlipH and " 1" in TRRotateR both load as unchecked,
        // and the transparency keeps its 7.
        QTest::newRow("flags other than 1 are off")
            << QStringList{} << "keyed=o L=o R=o A=o angle=hidden mode=on transparency=7";
    }

    void loadRunsTheCouplingsInColumnOrder()
    {
        QFETCH(QStringList, columns);
        QFETCH(QString, state);
        PresetFixture f;
        // TRRotateA2 is filled in every row, so the angle field reads "45" whenever it is shown.
        QMap<QString, QString> style{{"TRRotateA2", "45"}, {"TRFlipH", "yes"}, {"TRRotateR", " 1"}};
        for (const QString &column : columns)
            style[column] = "1";
        f.Add("P", "d", "t", style);
        QVERIFY(f.window->Press("UpdateButton1"));
        f.Field("ValueFieldA1").setText("7"); // the load leaves the transparency alone
        // Keyed starts unchecked, so its state after the load comes from the row alone.
        f.Box("CheckBoxA3").setChecked(false);

        QVERIFY(SelectRow(f.List(), 0));
        QCOMPARE(EditorState(f), state);
        // TRFlipH holds "yes", not "1", so the flip box stays unchecked in every row.
        QVERIFY(!f.Box("CheckBoxAT1").isChecked());
    }

    // The font search stops at the first row whose text matches, ignoring
    // case; a font that is not installed selects the family that the font
    // configuration draws it in, and when that is not listed either the last
    // font stays chosen. The stored font changes only by Save.
    void fontSearch_data()
    {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QStringList>("menu");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("store");
        const QStringList fixture{"Arial", "Helvetica", "Zapfino"};
        const QStringList installed{"Arial", "DejaVu Sans", "DejaVu Serif", "Zapfino"};
        // The menu gets a placeholder at row 0, so the font at list position i is selected at row
        // i+1: "Arial" at row 1, "Helvetica" at row 2.
        QTest::newRow("installed") << "Arial" << fixture << 1 << "Arial";
        // The store takes the menu's spelling, "Helvetica", not the stored "helvetica".
        QTest::newRow("other case") << "helvetica" << fixture << 2 << "Helvetica";
        // "DejaVu Serif" is third in the installed list, so it sits at row 3.
        QTest::newRow("drawn in a listed family") << "Times" << installed << 3 << "DejaVu Serif";
        // The tests' font configuration draws "Helvetica" in a family that the
        // font database tags with its foundry ("Nimbus Sans [urw]").
        QTest::newRow("drawn in a family tagged with its foundry")
            << "Helvetica" << QStringList{"Arial", "DejaVu Sans", "Nimbus Sans", "Zapfino"} << 3 << "Nimbus Sans";
        const QStringList system = InstalledFontFamilies();
        // The expected row is the family's position in the list from InstalledFontFamilies plus
        // one for the placeholder.
        QTest::newRow("the system's font list") << "Helvetica" << system << int(system.indexOf("Nimbus Sans")) + 1
                                                << "Nimbus Sans";
        // Row 3 holds "Zapfino", the fixture's last font.
        QTest::newRow("drawn in no listed family") << "Comic" << fixture << 3 << "Zapfino";
        // Matching the placeholder text selects row 0, but the store keeps "Helvetica" rather than
        // taking the placeholder.
        QTest::newRow("the placeholder row") << "- Choose one -" << fixture << 0 << "Helvetica";
    }

    void fontSearch()
    {
        QFETCH(QString, font);
        QFETCH(QStringList, menu);
        QFETCH(int, row);
        QFETCH(QString, store);
        PresetFixture f;
        f.UseFonts(menu);
        const QString id = f.Add("P", "d", "t", {{"TXFont", font}});
        QVERIFY(f.window->Press("UpdateButton1"));
        QVERIFY(SelectRow(f.List(), 0));
        QCOMPARE(f.Popup("PopupMenuA3").currentIndex(), row);
        QCOMPARE(f.Text("ValueFieldA12"), store);
        // Loading never writes to the table, so the row still holds the font as it was stored.
        QCOMPARE(f.Row(id)["TXFont"], font);

        // Saving keeps the font the editor ended on.
        f.EnableEditor();
        f.Button("SaveButtonA1").click();
        QCOMPARE(f.Row(id)["TXFont"], store);
    }

    // Presets made in the same second share a key; each list row still
    // loads its own preset.
    void presetsSharingAKeyLoadTheirOwnRow()
    {
        PresetFixture f;
        // Both rows share the same date and time, so only the ID held in each list row tells them
        // apart.
        f.Add("First", "1/2/26", "10:00:00", {{"TXSize", "11"}}, "one");
        f.Add("Second", "1/2/26", "10:00:00", {{"TXSize", "22"}}, "two");
        QVERIFY(f.window->Press("UpdateButton1"));
        QCOMPARE(f.List().topLevelItem(0)->text(0), "First");
        QCOMPARE(f.List().topLevelItem(1)->text(0), "Second");

        QVERIFY(SelectRow(f.List(), 1));
        // Name, text and size are joined into one string, showing that all three come from the
        // same row.
        QCOMPARE(f.Text("NameFieldA1") + "/" + f.Text("TextFieldA1") + "/" + f.Text("ValueFieldA2"), "Second/two/22");
        QVERIFY(SelectRow(f.List(), 0));
        QCOMPARE(f.Text("NameFieldA1") + "/" + f.Text("TextFieldA1") + "/" + f.Text("ValueFieldA2"), "First/one/11");
    }

    // A failed query or a preset gone since the list was filled shows a box
    // and leaves the editor with the preset it held.
    void loadFailureKeepsTheEditor_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("message");
        QTest::newRow("database error") << "ALTER TABLE Wmark RENAME TO Gone" << "Database Error: 1\n\nno such table: Wmark";
        // Deleting the other row leaves its list item pointing at a missing row, which gives
        // NotFound rather than a database error.
        QTest::newRow("preset removed") << "DELETE FROM Wmark WHERE Nickname='Other'" << NotFound;
    }

    void loadFailureKeepsTheEditor()
    {
        QFETCH(QString, statement);
        QFETCH(QString, message);
        PresetFixture f;
        f.Add("Shown", "d1", "t1", {{"TXSize", "33"}});
        f.Add("Other", "d2", "t2", {{"TXSize", "44"}});
        QVERIFY(f.window->Press("UpdateButton1"));
        QVERIFY(SelectRow(f.List(), 0));
        // The change comes after the list is filled and "Shown" is loaded, so the list still
        // offers the second row.
        QVERIFY(f.Db().SQLExecute(statement));

        QVERIFY(SelectRow(f.List(), 1));
        QCOMPARE(f.boxes.texts, QStringList{message});
        // The editor still holds "Shown" with its size and date, and Save stays enabled.
        QCOMPARE(f.Text("NameFieldA1"), "Shown");
        QCOMPARE(f.Text("ValueFieldA2"), "33");
        QCOMPARE(f.Text("DateField1"), "d1");
        QVERIFY(f.Enabled("SaveButtonA1"));
    }

    // Quotes in any text travel as they are, through the list, the load
    // and Save.
    void quotesRoundTrip()
    {
        PresetFixture f;
        const QString name = "O'Neil \"Pro\" '); DROP TABLE Wmark; --";
        const QString text = "It's \"ours\"";
        // The date and the time also carry quotes, to check that those columns come through
        // unchanged.
        const QString id = f.Add(name, "2/3/26'", "11:12:13\"", {}, text);
        // The font name has to be in the menu for the load to select it and put it in the store.
        f.UseFonts({"Bob's \"Font\""});
        // A bound parameter stores the quoted font name without any escaping.
        f.Db().SQLExecute("UPDATE Wmark SET TXFont=?", {"Bob's \"Font\""});
        QVERIFY(f.window->Press("UpdateButton1"));
        QCOMPARE(f.Popup("PopupMenuB1").itemText(1), name);
        QVERIFY(SelectRow(f.List(), 0));
        QCOMPARE(f.Text("NameFieldA1"), name);
        QCOMPARE(f.Text("TextFieldA1"), text);
        QCOMPARE(f.Text("ValueFieldA12"), "Bob's \"Font\"");

        f.EnableEditor();
        f.Button("SaveButtonA1").click();
        QVERIFY(f.boxes.texts.isEmpty());
        const QMap<QString, QString> row = f.Row(id);
        QCOMPARE(row["Nickname"], name);
        QCOMPARE(row["Txt"], text);
        QCOMPARE(row["TXFont"], "Bob's \"Font\"");
        // Date and time are joined into one string, and each keeps its trailing quote after Save.
        QCOMPARE(row["theDate"] + row["theTime"], "2/3/26'11:12:13\"");
    }
};

SHELL_TEST_MAIN(TestPresetList)
#include "tst_PresetList.moc"

/*
 * Drives the preset window's style editor through PresetFixture as a user would, and checks what
 * each control writes into its neighbours and into the Wmark table. Data-driven cases pair each
 * pop-up row with the code written into its store field, and each stepper click with the field's
 * text before and after. Other cases check how the Keyed box, the transparency field, the mode
 * pop-up and the three rotation boxes hold each other in check. The last cases cover Save: its
 * write of 28 trimmed style columns into the loaded preset's row, or its message when that row
 * cannot be found or updated.
 */
#include "tests/presets/PresetFixture.h"

#include "platform/desktop/Fonts.h"

#include "widgets/UpDownArrows.h"

#include <QFontDatabase>
#include <QToolButton>

namespace {

// Expected text of the one message box Save shows when the loaded row was deleted, its key no
// longer matches, or the table cannot be read; saveFindsNoRow compares it whole.
const QString NotFound = "An error has occured.  The selected account cannot be found.";

// Clicks the first tool button inside the named UpDownArrows whose arrow type matches direction,
// so a case drives the stepper through its real buttons rather than calling a handler.
void ClickArrow(PresetFixture &f, const QString &stepper, Qt::ArrowType direction)
{
    for (QToolButton *arrow : f.window->Find<UpDownArrows>(stepper)->findChildren<QToolButton *>()) {
        if (arrow->arrowType() == direction) {
            arrow->click();
            return;
        }
    }
    // Reached only when no child button carries the requested arrow; QFAIL records the failure and
    // returns from this helper.
    QFAIL("no such arrow");
}

// Types into the track transparency field as a user does, replacing its text.
void TypeTransparency(PresetFixture &f, const QString &text)
{
    QLineEdit &field = f.Field("ValueFieldA1");
    // Focus and a full selection mean Delete clears the whole text and the key clicks that follow
    // replace it, so the field's edit handlers run on each keystroke.
    field.setFocus();
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Delete);
    QTest::keyClicks(&field, text);
}

} // namespace

// The style editor's couplings, steppers and pop-up codes, and Save.
class TestStyleEditor : public QObject
{
    Q_OBJECT

private slots:
    // Each row names a pop-up, the row to select, the field that stores its code, and the code
    // expected there. Row 0 is the placeholder and still writes a code: alignment 1, the same as
    // Left; mode 5; font Helvetica. For the mode rows shown here, the code equals the row: 1, 3
    // and 9.
    void popupCodes_data()
    {
        QTest::addColumn<QString>("popup");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("code");
        QTest::newRow("alignment placeholder") << "PopupMenuA1" << 0 << "ValueFieldA7" << "1";
        QTest::newRow("Left") << "PopupMenuA1" << 1 << "ValueFieldA7" << "1";
        QTest::newRow("Center") << "PopupMenuA1" << 2 << "ValueFieldA7" << "2";
        QTest::newRow("Right") << "PopupMenuA1" << 3 << "ValueFieldA7" << "3";
        QTest::newRow("mode placeholder") << "PopupMenuA2" << 0 << "ValueFieldA8" << "5";
        QTest::newRow("Dither copy") << "PopupMenuA2" << 1 << "ValueFieldA8" << "1";
        QTest::newRow("Blend") << "PopupMenuA2" << 3 << "ValueFieldA8" << "3";
        QTest::newRow("Composition") << "PopupMenuA2" << 9 << "ValueFieldA8" << "9";
        QTest::newRow("font placeholder") << "PopupMenuA3" << 0 << "ValueFieldA12" << "Helvetica";
        QTest::newRow("a font") << "PopupMenuA3" << 3 << "ValueFieldA12" << "Zapfino";
    }

    // Every selection writes its code, also of the row already selected.
    void popupCodes()
    {
        QFETCH(QString, popup);
        QFETCH(int, row);
        QFETCH(QString, store);
        QFETCH(QString, code);
        PresetFixture f;
        // The store is reset to "stale" before each pass, and the second pass selects the row
        // already current, so a handler that wrote only on a change of index would leave "stale"
        // and fail.
        for (int pass = 0; pass < 2; ++pass) {
            f.Field(store).setText("stale");
            QVERIFY(SelectRow(f.Popup(popup), row));
            QCOMPARE(f.Text(store), code);
        }
    }

    // The font menu lists the installed fonts in the system's order.
    void fontMenuOpens()
    {
        RecordingScriptRunner runner;
        // A bare Window1 on a database that was never opened, so the font menu is filled when the
        // presets are attached, without any preset loaded.
        Window1 window;
        Database unopened;
        AttachPresets(window, unopened);
        auto &fonts = *window.Find<QComboBox>("PopupMenuA3");
        QStringList rows;
        for (int row = 0; row < fonts.count(); ++row)
            rows.append(fonts.itemText(row));
        // Row 0 is the placeholder; every row after it is a family name.
        QCOMPARE(rows.first(), "- Choose one -");
        const QStringList families = rows.mid(1);
        QVERIFY(families.contains("DejaVu Sans"));
        QCOMPARE(families, PlainFamilyNames(families)); // plain names, each once
        QCOMPARE(fonts.currentIndex(), 0);
        // The placeholder stays selected while the font store already holds Helvetica, the same
        // code popupCodes expects for row 0.
        QCOMPARE(window.Find<QLineEdit>("ValueFieldA12")->text(), "Helvetica");
    }

    // The limits each stepper keeps. Transparency clamps to 100 going up, even from 150, yet steps
    // 150 down to 149; shadow tops out at 255; the angle wraps from 360 up to 0 yet steps 500 down
    // to 499; size caps at 100 going up, and going down it lifts -3 to 0 and takes 0.5 to 0, but
    // going up it keeps a fraction (12.5 to 13.5) and lets -5 become -4. Empty or non-numeric text
    // steps up to 1. Nothing steps below 0.
    void steppers_data()
    {
        QTest::addColumn<QString>("stepper");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        auto add = [](const char *name, const char *stepper, const char *field, bool up, const char *before,
                      const char *after) { QTest::newRow(name) << stepper << field << up << before << after; };
        add("transparency up at the top", "UpDownArrows1", "ValueFieldA1", true, "100", "100");
        add("transparency up above the top", "UpDownArrows1", "ValueFieldA1", true, "150", "100");
        add("transparency up from empty", "UpDownArrows1", "ValueFieldA1", true, "", "1");
        add("transparency up from text", "UpDownArrows1", "ValueFieldA1", true, "abc", "1");
        add("transparency down above the top", "UpDownArrows1", "ValueFieldA1", false, "150", "149");
        add("transparency down at 0", "UpDownArrows1", "ValueFieldA1", false, "0", "0");
        add("shadow up to the top", "UpDownArrows2", "ValueFieldA11", true, "254", "255");
        add("shadow up at the top", "UpDownArrows2", "ValueFieldA11", true, "255", "255");
        add("shadow down at 0", "UpDownArrows2", "ValueFieldA11", false, "0", "0");
        add("angle up to 360", "UpDownArrows3", "ValueFieldA13", true, "359", "360");
        add("angle up past 360 wraps", "UpDownArrows3", "ValueFieldA13", true, "360", "0");
        add("angle down at 0", "UpDownArrows3", "ValueFieldA13", false, "0", "0");
        add("angle down above 360", "UpDownArrows3", "ValueFieldA13", false, "500", "499");
        add("size up keeps a fraction", "UpDownArrows4", "ValueFieldA2", true, "12.5", "13.5");
        add("size up at the top", "UpDownArrows4", "ValueFieldA2", true, "100", "100");
        add("size down below 0", "UpDownArrows4", "ValueFieldA2", false, "-3", "0");
        add("size down to a negative fraction's floor", "UpDownArrows4", "ValueFieldA2", false, "0.5", "0");
        add("size up from a negative", "UpDownArrows4", "ValueFieldA2", true, "-5", "-4");
    }

    void steppers()
    {
        QFETCH(QString, stepper);
        QFETCH(QString, field);
        QFETCH(bool, up);
        QFETCH(QString, before);
        QFETCH(QString, after);
        PresetFixture f;
        f.EnableEditor();
        // The text is set directly, so the click reads exactly before and the case checks the
        // stepper's arithmetic alone.
        f.Field(field).setText(before);
        ClickArrow(f, stepper, up ? Qt::UpArrow : Qt::DownArrow);
        QCOMPARE(f.Text(field), after);
    }

    // Typed text is never clamped; a transparency above 0 unchecks "Keyed"
    // and selects "Blend", each time the insertion point moves.
    void typingATransparency()
    {
        PresetFixture f;
        f.EnableEditor();
        // Checking Keyed first disables the mode pop-up, so the checks that follow show typing
        // undoing it.
        f.Box("CheckBoxA3").click();
        QVERIFY(!f.Popup("PopupMenuA2").isEnabled());

        // 250 is above the stepper's top of 100, yet the field keeps it as typed.
        TypeTransparency(f, "250");
        QCOMPARE(f.Text("ValueFieldA1"), "250");
        QVERIFY(!f.Box("CheckBoxA3").isChecked());
        QVERIFY(f.Popup("PopupMenuA2").isEnabled());
        // Row 3 and code 3 are Blend, as in popupCodes_data.
        QCOMPARE(f.Popup("PopupMenuA2").currentIndex(), 3);
        QCOMPARE(f.Text("ValueFieldA8"), "3");

        // Composition (9), chosen by hand, is replaced by Blend (3) on a Home key alone: the
        // coupling runs on a move of the insertion point, not only on a change of the text.
        QVERIFY(SelectRow(f.Popup("PopupMenuA2"), 9));
        QCOMPARE(f.Text("ValueFieldA8"), "9");
        QTest::keyClick(&f.Field("ValueFieldA1"), Qt::Key_Home);
        QCOMPARE(f.Text("ValueFieldA8"), "3");

        // A click where the insertion point already stands counts too.
        QLineEdit &field = f.Field("ValueFieldA1");
        // With the cursor at the end, a click near the right edge leaves it there, as the later
        // check on the cursor position confirms; Blend must still come back.
        field.setCursorPosition(field.text().size());
        QVERIFY(SelectRow(f.Popup("PopupMenuA2"), 9));
        QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(field.width() - 3, field.height() / 2));
        QCOMPARE(field.cursorPosition(), field.text().size());
        QCOMPARE(f.Text("ValueFieldA8"), "3");

        // At 0 nothing follows.
        f.Field("ValueFieldA1").setText("0");
        // With transparency 0, Composition survives an End and a shift-Home, so the mode is forced
        // only for a value above 0.
        QVERIFY(SelectRow(f.Popup("PopupMenuA2"), 9));
        QTest::keyClick(&f.Field("ValueFieldA1"), Qt::Key_End);
        QTest::keyClick(&f.Field("ValueFieldA1"), Qt::Key_Home, Qt::ShiftModifier);
        QCOMPARE(f.Text("ValueFieldA8"), "9");
    }

    // A step up counts as a change of the field, like typing.
    void steppingTheTransparencyUnchecksKeyed()
    {
        PresetFixture f;
        f.EnableEditor();
        f.Box("CheckBoxA3").click();
        // Checking Keyed sets the transparency to 0, as keyedAndRotateAngleExcludeEachOther shows,
        // so one step up gives 1; that unchecks Keyed and sets mode 3, as typing does.
        ClickArrow(f, "UpDownArrows1", Qt::UpArrow);
        QCOMPARE(f.Text("ValueFieldA1"), "1");
        QVERIFY(!f.Box("CheckBoxA3").isChecked());
        QCOMPARE(f.Text("ValueFieldA8"), "3");
    }

    // Keyed and Rotate Angle are never both checked: checking either unchecks the other. Rotate
    // Angle shows the angle field and its stepper and disables Rotate L and R. Keyed hides them
    // again, enables the two boxes, zeroes the transparency and disables the mode pop-up, while
    // the stored mode and angle are kept.
    void keyedAndRotateAngleExcludeEachOther()
    {
        PresetFixture f;
        f.EnableEditor();
        // Mode row 7 is chosen first, to show later that Keyed disables the pop-up without
        // resetting it.
        QVERIFY(SelectRow(f.Popup("PopupMenuA2"), 7));
        f.Box("CheckBoxAT5").click();
        QVERIFY(!f.Control("ValueFieldA13").isHidden());
        QVERIFY(!f.Control("UpDownArrows3").isHidden());
        QVERIFY(!f.Box("CheckBoxAT3").isEnabled() && !f.Box("CheckBoxAT4").isEnabled());
        f.Field("ValueFieldA13").setText("30");

        // Keyed over Rotate Angle.
        f.Box("CheckBoxA3").click();
        QVERIFY(!f.Box("CheckBoxAT5").isChecked());
        QVERIFY(f.Box("CheckBoxAT3").isEnabled() && f.Box("CheckBoxAT4").isEnabled());
        QVERIFY(f.Control("ValueFieldA13").isHidden());
        QVERIFY(f.Control("UpDownArrows3").isHidden());
        QCOMPARE(f.Text("ValueFieldA1"), "0");
        QVERIFY(!f.Popup("PopupMenuA2").isEnabled());
        QCOMPARE(f.Popup("PopupMenuA2").currentIndex(), 7); // the mode stays
        QCOMPARE(f.Text("ValueFieldA8"), "7");
        QCOMPARE(f.Text("ValueFieldA13"), "30");

        // Rotate Angle over Keyed.
        f.Box("CheckBoxAT5").click();
        QVERIFY(!f.Box("CheckBoxA3").isChecked());
        QVERIFY(f.Popup("PopupMenuA2").isEnabled());
        // Unchecking Rotate Angle hides the angle again and does not bring Keyed back.
        f.Box("CheckBoxAT5").click();
        QVERIFY(!f.Box("CheckBoxA3").isChecked());
        QVERIFY(f.Control("ValueFieldA13").isHidden());
    }

    // The three rotation boxes: checking one must disable and uncheck the other two.
    void rotationsDisableTheOthers_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("others");
        QTest::newRow("Rotate L") << "CheckBoxAT3" << QStringList{"CheckBoxAT4", "CheckBoxAT5"};
        QTest::newRow("Rotate R") << "CheckBoxAT4" << QStringList{"CheckBoxAT3", "CheckBoxAT5"};
        QTest::newRow("Rotate Angle") << "CheckBoxAT5" << QStringList{"CheckBoxAT3", "CheckBoxAT4"};
    }

    void rotationsDisableTheOthers()
    {
        QFETCH(QString, box);
        QFETCH(QStringList, others);
        PresetFixture f;
        f.EnableEditor();
        f.Box(box).click();
        for (const QString &other : others)
            QVERIFY2(!f.Box(other).isEnabled() && !f.Box(other).isChecked(), qPrintable(other));
        // A second click unchecks the box; only enabling is checked after it, since the others
        // were already left unchecked.
        f.Box(box).click();
        for (const QString &other : others)
            QVERIFY2(f.Box(other).isEnabled(), qPrintable(other));
    }

    // Save writes its 28 columns, trimmed, into the loaded preset's row and
    // nothing else, also when another preset shares its key; the window
    // stays as it was.
    void saveWritesTheStyleIntoTheLoadedRow()
    {
        PresetFixture f;
        // First and Loaded get the same date and time, and Other differs; the later checks on
        // First and Other show that Save touched neither.
        const QString first = f.Add("First", "4/5/26", "09:08:07");
        const QString loaded = f.Add("Loaded", "4/5/26", "09:08:07");
        const QString other = f.Add("Other", "4/6/26", "10:00:00");
        // Every row gets the same z1 value outside the style columns, so the expected row keeps it
        // unchanged.
        f.Db().SQLExecute("UPDATE Wmark SET z1='spare'");
        const QMap<QString, QString> firstBefore = f.Row(first);
        const QMap<QString, QString> loadedBefore = f.Row(loaded);
        const QMap<QString, QString> otherBefore = f.Row(other);
        // UpdateButton1 fills the list; row 1 is then the Loaded preset, as the name check after
        // Save confirms.
        QVERIFY(f.window->Press("UpdateButton1"));
        QVERIFY(SelectRow(f.List(), 1));
        f.EnableEditor();

        QVERIFY(SelectRow(f.Popup("PopupMenuA3"), 1));
        f.Box("CheckBoxA4").click();
        // Every text column gets a value of its own, so that two swapped
        // sources cannot pass.
        const QMap<QString, QString> texts{
            {"ValueFieldA9", " 31 "},   {"ValueFieldA10", "41"},    {"ValueFieldA11", "200"},
            {"ValueFieldA5", " 10 "},   {"ValueFieldA6", "20"},     {"ColorFieldA1a", "1001"},
            {"ColorFieldA1b", "1002"},  {"ColorFieldA1c", "1003"},  {"ColorFieldA2a", "1004"},
            {"ColorFieldA2b", "1005"},  {"ColorFieldA2c", "1006"},  {"ColorFieldA3a", "1007"},
            {"ColorFieldA3b", "1008"},  {"ColorFieldA3c", "1009"},  {"ValueFieldA2", "big "},
            {"ValueFieldA3", "640"},    {"ValueFieldA4", "90"},     {"ValueFieldA13", " 33"},
            {"ValueFieldA1", "55"}};
        for (auto it = texts.begin(); it != texts.end(); ++it)
            f.Field(it.key()).setText(it.value());
        // Alignment Right (code 3) and mode row 4 are chosen after the texts, then Keyed, Flip H
        // and Rotate R are clicked.
        QVERIFY(SelectRow(f.Popup("PopupMenuA1"), 3));
        QVERIFY(SelectRow(f.Popup("PopupMenuA2"), 4));
        // Keyed is clicked after the transparency was set to 55; checking Keyed zeroes it, which
        // is why 55 is not among the saved values.
        f.Box("CheckBoxA3").click();
        f.Box("CheckBoxAT1").click();
        f.Box("CheckBoxAT4").click();

        f.Button("SaveButtonA1").click();
        // No message box, so the update went through.
        QVERIFY(f.boxes.texts.isEmpty());
        // The expected row starts from the loaded row as it was, so every column outside the 28
        // must stay unchanged, z1 included.
        QMap<QString, QString> expected = loadedBefore;
        // The 28 values in the order of PresetTable::StyleColumns; trimmed texts appear without
        // their blanks, " 31 " as 31, "big " as big and " 33" as 33, and the alignment as its code
        // 3.
        const QStringList saved{"Arial", "1",    "31",   "41",   "200",  "3",    "10",  "20",  "1001", "1002",
                                "1003",  "1004", "1005", "1006", "1007", "1008", "1009", "big", "640", "90",
                                "4",     "1",    "1",    "0",    "0",    "1",    "0",   "33"};
        for (int index = 0; index < saved.size(); ++index)
            expected[PresetTable::StyleColumns()[index]] = saved[index];
        QCOMPARE(f.Row(loaded), expected);
        QCOMPARE(f.Row(first), firstBefore);
        QCOMPARE(f.Row(other), otherBefore);

        // After Save the window stays as it was: the same selection, index and name, and the size
        // field keeps its trailing blank although the database holds it trimmed.
        QCOMPARE(SelectedRow(f.List()), 1);
        QCOMPARE(f.Text("IndexField1"), "1");
        QCOMPARE(f.Text("ValueFieldA2"), "big ");
        QCOMPARE(f.Text("NameFieldA1"), "Loaded");

        // Loading it again shows what was saved.
        QVERIFY(SelectRow(f.List(), 0));
        QVERIFY(SelectRow(f.List(), 1));
        QCOMPARE(f.Text("ValueFieldA2"), "big");
        QCOMPARE(f.Popup("PopupMenuA1").currentIndex(), 3);
        QVERIFY(f.Box("CheckBoxAT4").isChecked());
    }

    // Three ways the loaded row can be lost after loading: the row deleted, its time changed so
    // the key no longer matches, or the table renamed so the query fails. table names where to
    // read afterwards, Gone for the renamed table.
    void saveFindsNoRow_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("table");
        QTest::newRow("preset removed") << "DELETE FROM Wmark WHERE Nickname='P'" << "Wmark";
        QTest::newRow("key changed") << "UPDATE Wmark SET theTime='other'" << "Wmark";
        QTest::newRow("database error") << "ALTER TABLE Wmark RENAME TO Gone" << "Gone";
    }

    void saveFindsNoRow()
    {
        QFETCH(QString, statement);
        QFETCH(QString, table);
        PresetFixture f;
        f.Add("Q", "d", "t");
        // Q and P share date and time; P is row 1 and is the one loaded.
        f.Add("P", "d", "t");
        QVERIFY(f.window->Press("UpdateButton1"));
        QVERIFY(SelectRow(f.List(), 1));
        // Changed after loading, so the editor still holds the old key.
        QVERIFY(f.Db().SQLExecute(statement));
        // Snapshot taken after the change; Save must leave the table exactly like this.
        const QList<QStringList> before = f.Db().SQLSelect("SELECT * FROM " + table)->rows;
        f.EnableEditor();
        f.Field("ValueFieldA2").setText("99");

        f.Button("SaveButtonA1").click();
        QCOMPARE(f.boxes.texts, QStringList{NotFound});
        QCOMPARE(f.Db().SQLSelect("SELECT * FROM " + table)->rows, before);
    }

    // A refused update is reported, not passed over.
    void saveReportsAFailedWrite()
    {
        PresetFixture f;
        const QString id = f.Add("P", "d", "t");
        // A trigger aborts every UPDATE on Wmark with the text frozen; SQLite reports that as
        // error 19, and the box shows the code above that text.
        QVERIFY(f.Db().SQLExecute("CREATE TRIGGER frozen BEFORE UPDATE ON Wmark BEGIN SELECT RAISE(ABORT, 'frozen'); END"));
        QVERIFY(f.window->Press("UpdateButton1"));
        QVERIFY(SelectRow(f.List(), 0));
        f.EnableEditor();
        f.Field("ValueFieldA2").setText("99");

        f.Button("SaveButtonA1").click();
        QCOMPARE(f.boxes.texts, QStringList{"Database Error: 19\n\nfrozen"});
        // TXSize keeps 12 and not the 99 typed, so nothing was written.
        QCOMPARE(f.Row(id)["TXSize"], "12");
    }
};

// Runs the slots inside an App object, through the shell's test main.
SHELL_TEST_MAIN(TestStyleEditor)
#include "tst_StyleEditor.moc"

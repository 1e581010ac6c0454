#include "tests/presets/PresetFixture.h"

#include "platform/desktop/PictureLoader.h"
#include "presets/PresetDialogs.h"
#include "tests/support/BuiltResources.h"
#include "tests/support/RecordingCautionDialog.h"
#include "widgets/Canvas.h"

#include <QDir>
#include <QFile>
#include <QTimer>

namespace {

const QString NotFound = "An error has occured.  The selected account cannot be found.";
const QString Injection = "Bob's \"best\" '); DROP TABLE Wmark; --";

// Presses and releases an image button as a user does.
void ClickCanvas(PresetFixture &f, const QString &canvas)
{
    QTest::mouseClick(f.window->Find<Canvas>(canvas), Qt::LeftButton, {}, QPoint(5, 5));
}

QImage Picture(const QString &file)
{
    return PictureLoader::Resources().Picture(file).toImage();
}

QImage Backdrop(PresetFixture &f, const QString &canvas)
{
    return f.window->Find<Canvas>(canvas)->Backdrop().toImage();
}

QPushButton &Okay(QWidget &dialog)
{
    return *dialog.findChild<QPushButton *>("OkayButton1");
}

// Waits for the dialog's validation timer to enable OK, then clicks it.
void ClickOkay(QWidget &dialog)
{
    QTRY_VERIFY(Okay(dialog).isEnabled());
    Okay(dialog).click();
}

QStringList ListNames(PresetFixture &f)
{
    QStringList names;
    for (int row = 0; row < f.List().topLevelItemCount(); ++row)
        names.append(f.List().topLevelItem(row)->text(0));
    return names;
}

QList<QStringList> AllRows(PresetFixture &f)
{
    return f.Db().SQLSelect("SELECT * FROM Wmark ORDER BY ID")->rows;
}

// A fixture with presets "P0" to "Pn-1" listed, row `selected` loaded, and
// a preview ready.
void ListPresets(PresetFixture &f, int count, int selected)
{
    for (int index = 0; index < count; ++index)
        f.Add(QString("P%1").arg(index), "1/2/26", QString("10:00:0%1").arg(index), {}, QString("Text %1").arg(index));
    QVERIFY(f.window->Press("UpdateButton1"));
    QVERIFY(SelectRow(f.List(), selected));
    f.Field("OpenFieldA1").setText("1");
    f.runner.Clear();
}

// A folder under "Text" holding a file and a subfolder with a file.
void MakePresetFolder(const QString &path)
{
    QDir().mkpath(path + "/sub");
    for (const QString &file : {path + "/a.txt", path + "/sub/b.txt"}) {
        QFile made(file);
        made.open(QIODevice::WriteOnly);
        made.write("x");
    }
}

} // namespace

// New, edit and delete of presets, with their dialogs.
class TestPresetCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The pictures are read from the built resources for the whole run.
        UseBuiltResources();
        QVERIFY(!Picture("AppAdd2.png").isNull());
    }

    void cleanup()
    {
        // A dialog left open by a failed test must not reach the next one.
        for (QWidget *dialog : {(QWidget *)Window2::Instance(), (QWidget *)Window3::Instance()})
            delete dialog;
    }

    // "+" keeps the selected row, or none, for after "Create": the new
    // preset is stored and the same position is selected and loaded again,
    // so unsaved edits give way to the stored values.
    void createSelectsTheSavedRowAgain_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("no selection") << -1 << "";
        QTest::newRow("row 2") << 2 << "P2";
    }

    void createSelectsTheSavedRowAgain()
    {
        QFETCH(int, selected);
        QFETCH(QString, loaded);
        PresetFixture f;
        ListPresets(f, 3, selected);
        f.Field("ValueFieldA2").setText("77");

        ClickCanvas(f, "CanvasA2");
        QCOMPARE(Backdrop(f, "CanvasA2"), Picture("AppAdd1.png"));
        QCOMPARE(f.Text("IndexField1"), QString::number(selected));
        Window2 *dialog = Window2::Instance();
        QVERIFY(dialog && dialog->isVisible() && dialog->isModal());
        QCOMPARE(dialog->windowTitle(), "Tambrelix: Creating a new preset");
        QCOMPARE(Okay(*dialog).text(), "Create");
        QVERIFY(!Okay(*dialog).isEnabled());
        QTest::keyClicks(&dialog->NameFieldA1(), "  Logo ");
        QTest::keyClicks(&dialog->TextFieldA1(), " (c) Me ");
        ClickOkay(*dialog);

        QTRY_VERIFY(Window2::Instance() == nullptr);
        QCOMPARE(ListNames(f), (QStringList{"P0", "P1", "P2", "Logo"}));
        const auto stored = f.Db().SQLSelect("SELECT Nickname,Txt,TXSize,TRDim1 FROM Wmark WHERE Nickname='Logo'");
        QCOMPARE(stored->rows, (QList<QStringList>{{"Logo", "(c) Me", "12", "480"}}));
        QCOMPARE(SelectedRow(f.List()), selected);
        QCOMPARE(f.Text("NameFieldA1"), loaded);
        QCOMPARE(f.Text("ValueFieldA2"), "12");
    }

    // The length is counted untrimmed: blanks enable "Create", and are
    // stored as empty texts. Texts with quotes and SQL go in as typed.
    void createStoresTheTypedTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("storedText");
        QTest::newRow("blanks") << "   " << " " << "" << "";
        QTest::newRow("quotes and SQL") << Injection << Injection + "x" << Injection << Injection + "x";
    }

    void createStoresTheTypedTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, storedName);
        QFETCH(QString, storedText);
        PresetFixture f;
        ClickCanvas(f, "CanvasA2");
        Window2 &dialog = *Window2::Instance();
        dialog.NameFieldA1().setText(name);
        dialog.TextFieldA1().setText(text);
        ClickOkay(dialog);

        const auto stored = f.Db().SQLSelect("SELECT Nickname,Txt FROM Wmark");
        QCOMPARE(stored->rows, (QList<QStringList>{{storedName, storedText}}));
        QCOMPARE(ListNames(f), QStringList{storedName});
    }

    // Either field empty keeps OK disabled.
    void okNeedsBothTexts()
    {
        PresetFixture f;
        ClickCanvas(f, "CanvasA2");
        Window2 &dialog = *Window2::Instance();
        dialog.NameFieldA1().setText("Name");
        dialog.Timer1_Action();
        QVERIFY(!Okay(dialog).isEnabled());
        dialog.TextFieldA1().setText("x");
        dialog.Timer1_Action();
        QVERIFY(Okay(dialog).isEnabled());
        dialog.NameFieldA1().clear();
        dialog.Timer1_Action();
        QVERIFY(!Okay(dialog).isEnabled());
    }

    // A refused insert is reported and the dialog stays open with its texts.
    void failedCreateKeepsTheDialog()
    {
        PresetFixture f;
        QVERIFY(f.Db().SQLExecute("CREATE TRIGGER frozen BEFORE INSERT ON Wmark BEGIN SELECT RAISE(ABORT, 'frozen'); END"));
        ClickCanvas(f, "CanvasA2");
        Window2 &dialog = *Window2::Instance();
        dialog.NameFieldA1().setText("Logo");
        dialog.TextFieldA1().setText("Me");
        ClickOkay(dialog);

        QCOMPARE(f.boxes.texts, QStringList{"Database Error: 19\n\nfrozen"});
        QVERIFY(Window2::Instance() == &dialog && dialog.isVisible());
        QCOMPARE(dialog.NameFieldA1().text(), "Logo");
        QCOMPARE(dialog.TextFieldA1().text(), "Me");
    }

    // Escape closes either dialog without writing; Return presses OK.
    void keys()
    {
        PresetFixture f;
        ClickCanvas(f, "CanvasA2");
        QPointer<Window2> dialog = Window2::Instance();
        dialog->NameFieldA1().setText("Logo");
        dialog->TextFieldA1().setText("Me");
        QTest::keyClick(&dialog->TextFieldA1(), Qt::Key_Escape);
        QTRY_VERIFY(dialog == nullptr);
        QVERIFY(AllRows(f).isEmpty());

        ClickCanvas(f, "CanvasA2");
        dialog = Window2::Instance();
        QCOMPARE(dialog->NameFieldA1().text(), "");
        dialog->NameFieldA1().setText("Logo");
        dialog->TextFieldA1().setText("Me");
        // Return does nothing until the timer has enabled "Create".
        QTest::keyClick(&dialog->NameFieldA1(), Qt::Key_Return);
        QVERIFY(dialog != nullptr && AllRows(f).isEmpty());
        QTRY_VERIFY(Okay(*dialog).isEnabled());
        QTest::keyClick(&dialog->NameFieldA1(), Qt::Key_Return);
        QTRY_VERIFY(dialog == nullptr);
        QCOMPARE(ListNames(f), QStringList{"Logo"});
    }

    // Either dialog opens with the insertion point in "Name", and Tab goes
    // from "Name" to "Text" and back: the edit dialog's hidden key fields,
    // where a typed key would lose the preset, and the buttons are no stops.
    void focusAndTabOrder_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("new preset") << false;
        QTest::newRow("edit preset") << true;
    }

    void focusAndTabOrder()
    {
        QFETCH(bool, edit);
        PresetFixture f;
        ListPresets(f, 1, 0);
        f.window->show();
        PresetDialog *dialog = nullptr;
        if (edit) {
            f.Box("CheckBoxA1").click();
            dialog = Window3::Instance();
        } else {
            ClickCanvas(f, "CanvasA2");
            dialog = Window2::Instance();
        }
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QCOMPARE(QApplication::focusWidget(), &dialog->NameFieldA1());
        QStringList visited;
        for (int press = 0; press < 4; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(visited, (QStringList{"TextFieldA1", "NameFieldA1", "TextFieldA1", "NameFieldA1"}));
    }

    // "Edit" fills the dialog with the loaded preset, never keeps its check
    // mark, and "Update" renames that preset only: the row keeps its place
    // and the editor shows the new name and text.
    void updateRenamesTheLoadedPreset()
    {
        PresetFixture f;
        ListPresets(f, 3, 1);
        // Another preset made in the same second as the edited one.
        const QString twin = f.Add("Twin", "1/2/26", "10:00:01");
        QVERIFY(f.window->Press("UpdateButton1"));
        QVERIFY(SelectRow(f.List(), 1));
        const QList<QStringList> before = AllRows(f);

        f.Box("CheckBoxA1").click();
        QVERIFY(!f.Box("CheckBoxA1").isChecked());
        QCOMPARE(f.Text("IndexField1"), "1");
        Window3 &dialog = *Window3::Instance();
        QCOMPARE(dialog.windowTitle(), "Tambrelix: Editing a preset");
        QCOMPARE(Okay(dialog).text(), "Update");
        QCOMPARE(dialog.NameFieldA1().text(), "P1");
        QCOMPARE(dialog.TextFieldA1().text(), "Text 1");
        QCOMPARE(dialog.DateField1().text(), "1/2/26");
        QCOMPARE(dialog.TimeField1().text(), "10:00:01");
        // Enabled at the first tick, not before.
        QVERIFY(!Okay(dialog).isEnabled());
        dialog.NameFieldA1().setText(" " + Injection + " ");
        dialog.TextFieldA1().setText("New text ");
        ClickOkay(dialog);

        QTRY_VERIFY(Window3::Instance() == nullptr);
        QCOMPARE(ListNames(f), (QStringList{"P0", Injection, "P2", "Twin"}));
        QCOMPARE(SelectedRow(f.List()), 1);
        QCOMPARE(f.Text("NameFieldA1"), Injection);
        QCOMPARE(f.Text("TextFieldA1"), "New text");
        QList<QStringList> expected = before;
        const auto columns = f.Db().SQLSelect("SELECT * FROM Wmark")->columns;
        expected[1][columns.indexOf("Nickname")] = Injection;
        expected[1][columns.indexOf("Txt")] = "New text";
        QCOMPARE(AllRows(f), expected);
        QCOMPARE(f.Row(twin)["Nickname"], "Twin");
    }

    // A preset gone since it was loaded: the message, nothing written, the
    // dialog open with its texts.
    void updateOfAPresetThatIsGone()
    {
        PresetFixture f;
        ListPresets(f, 2, 0);
        f.Box("CheckBoxA1").click();
        Window3 &dialog = *Window3::Instance();
        dialog.NameFieldA1().setText("Renamed");
        QVERIFY(f.Db().SQLExecute("DELETE FROM Wmark WHERE Nickname='P0'"));
        // Another row with that key does not stand in for it.
        f.Add("Other", "1/2/26", "10:00:00");
        const QList<QStringList> before = AllRows(f);
        ClickOkay(dialog);

        QCOMPARE(f.boxes.texts, QStringList{NotFound});
        QCOMPARE(AllRows(f), before);
        QVERIFY(Window3::Instance() == &dialog);
        QCOMPARE(dialog.NameFieldA1().text(), "Renamed");
    }

    // Deleting row k of n selects the row that followed it, or the new last
    // row, or none when the list is empty; the deleted preset's folder goes,
    // the player quits and the preview is no longer ready.
    void deleteSelectsANeighbour_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<int>("selectedAfter");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("middle") << 3 << 1 << QStringList{"P0", "P2"} << 1 << "P2";
        QTest::newRow("last") << 3 << 2 << QStringList{"P0", "P1"} << 1 << "P1";
        QTest::newRow("only") << 1 << 0 << QStringList{} << -1 << "";
    }

    void deleteSelectsANeighbour()
    {
        QFETCH(int, count);
        QFETCH(int, selected);
        QFETCH(QStringList, remaining);
        QFETCH(int, selectedAfter);
        QFETCH(QString, loaded);
        PresetFixture f;
        RecordingCautionDialog caution;
        caution.answerYes = true;
        ListPresets(f, count, selected);
        const QString folder = QDir(TheApp().dFdr10).filePath(f.Text("AddressField1"));
        MakePresetFolder(folder);
        // Not stored with a preset: the delete's reset takes it back to "0"
        // before the neighbour loads.
        f.Field("ValueFieldA1").setText("50");

        QTest::mousePress(f.window->Find<Canvas>("CanvasA3"), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(Backdrop(f, "CanvasA3"), Picture("AppRemove2.png"));
        QTest::mouseRelease(f.window->Find<Canvas>("CanvasA3"), Qt::LeftButton, {}, QPoint(5, 5));

        QCOMPARE(Backdrop(f, "CanvasA3"), Picture("AppRemove1.png"));
        QCOMPARE(caution.messages, QStringList{QString("Delete \"P%1\"?").arg(selected)});
        QCOMPARE(caution.explanations, QStringList{"By choosing Yes, the Preview movie will also be closed."});
        QCOMPARE(ListNames(f), remaining);
        QCOMPARE(SelectedRow(f.List()), selectedAfter);
        QCOMPARE(f.Text("NameFieldA1"), loaded);
        QCOMPARE(f.Text("ValueFieldA1"), "0");
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(QFileInfo::exists(TheApp().dFdr10));
        QCOMPARE(f.ScriptsRun(), QList<int>{ScriptNumber::QTQuit});
        QCOMPARE(f.Text("OpenFieldA1"), "");
        QVERIFY(f.boxes.texts.isEmpty());
    }

    // "No" (Escape and the close box answer the same), a failed DELETE and
    // a press with no row selected change nothing.
    void deleteThatChangesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("picture");
        QTest::newRow("No") << "no" << QStringList{} << "AppRemove1.png";
        QTest::newRow("DELETE fails") << "fails" << QStringList{"Database Error: 19\n\nfrozen"} << "AppRemove1.png";
        QTest::newRow("no row selected") << "unselected" << QStringList{} << "AppRemove2.png";
    }

    void deleteThatChangesNothing()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, texts);
        QFETCH(QString, picture);
        PresetFixture f;
        RecordingCautionDialog caution;
        caution.answerYes = how != "no";
        ListPresets(f, 2, 1);
        const QString folder = QDir(TheApp().dFdr10).filePath(f.Text("AddressField1"));
        MakePresetFolder(folder);
        if (how == "fails")
            QVERIFY(f.Db().SQLExecute("CREATE TRIGGER frozen BEFORE DELETE ON Wmark BEGIN SELECT RAISE(ABORT, 'frozen'); END"));
        if (how == "unselected")
            QVERIFY(SelectRow(f.List(), -1));
        const QList<QStringList> before = AllRows(f);
        const int selected = SelectedRow(f.List());

        ClickCanvas(f, "CanvasA3");
        QCOMPARE(f.boxes.texts, texts);
        QCOMPARE(Backdrop(f, "CanvasA3"), Picture(picture));
        QCOMPARE(AllRows(f), before);
        QCOMPARE(ListNames(f), (QStringList{"P0", "P1"}));
        QCOMPARE(SelectedRow(f.List()), selected);
        QVERIFY(QFileInfo::exists(folder + "/sub/b.txt"));
        QVERIFY(f.ScriptsRun().isEmpty());
        QCOMPARE(f.Text("OpenFieldA1"), "1");
    }

    // Two presets made in the same second: deleting one leaves the other.
    void deleteLeavesAPresetSharingTheKey()
    {
        PresetFixture f;
        RecordingCautionDialog caution;
        caution.answerYes = true;
        const QString first = f.Add("First", "1/2/26", "10:00:00");
        f.Add("Second", "1/2/26", "10:00:00");
        QVERIFY(f.window->Press("UpdateButton1"));
        QVERIFY(SelectRow(f.List(), 1));

        ClickCanvas(f, "CanvasA3");
        QCOMPARE(ListNames(f), QStringList{"First"});
        QCOMPARE(f.Row(first)["Nickname"], "First");
        QCOMPARE(SelectedRow(f.List()), 0);
    }

    // The folder removal stays inside "Text": a name that is not one plain
    // path component removes nothing, and a link is removed as a link.
    void deleteTouchesNothingOutsideText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "../x";
        QTest::newRow("two components") << "a/b";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("link inside") << "linked";
        QTest::newRow("folder is a link") << "aslink";
    }

    void deleteTouchesNothingOutsideText()
    {
        QFETCH(QString, name);
        PresetFixture f;
        RecordingCautionDialog caution;
        caution.answerYes = true;
        const QDir text(TheApp().dFdr10);
        // Outside "Text": a sibling folder "x" and a file and a folder that links point at.
        const QString outside = QDir(TheApp().dFdr).filePath("x");
        MakePresetFolder(outside);
        MakePresetFolder(text.filePath("a/b"));
        MakePresetFolder(text.filePath("linked"));
        QVERIFY(QFile::link(outside + "/a.txt", text.filePath("linked/file-link")));
        QVERIFY(QFile::link(outside + "/sub", text.filePath("linked/folder-link")));
        QVERIFY(QFile::link(outside, text.filePath("aslink")));

        const QString id = f.Add("P", "d", "t");
        QVERIFY(f.Db().SQLExecute("UPDATE Wmark SET Name=?", {name}));
        QVERIFY(f.window->Press("UpdateButton1"));
        QVERIFY(SelectRow(f.List(), 0));
        QCOMPARE(f.Text("AddressField1"), name);
        ClickCanvas(f, "CanvasA3");

        QVERIFY(AllRows(f).isEmpty());
        QVERIFY(QFileInfo::exists(outside + "/a.txt"));
        QVERIFY(QFileInfo::exists(outside + "/sub/b.txt"));
        QVERIFY(QFileInfo::exists(text.filePath("a/b/sub/b.txt")));
        QCOMPARE(QFileInfo::exists(text.filePath("linked")), name != "linked");
        QCOMPARE(QFileInfo(text.filePath("aslink")).isSymLink(), name != "aslink");
        QVERIFY(QFileInfo::exists(text.path()));
    }

    // While another connection holds the database, a click on a preset
    // fails to load it; the list goes back to the preset the editor holds
    // (or to none), so that "-" asks about and deletes one and the same.
    void deleteAfterALoadBlockedByAnotherConnection_data()
    {
        QTest::addColumn<int>("loaded");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("Alpha loaded") << 0 << "Delete \"Alpha\"?" << QStringList{"Beta", "Gamma"};
        QTest::newRow("none loaded") << -1 << "" << QStringList{"Alpha", "Beta", "Gamma"};
    }

    void deleteAfterALoadBlockedByAnotherConnection()
    {
        QFETCH(int, loaded);
        QFETCH(QString, question);
        QFETCH(QStringList, left);
        PresetFixture f;
        RecordingCautionDialog caution;
        caution.answerYes = true;
        f.Add("Alpha", "d1", "t1", {{"TXSize", "31"}}, "alpha text");
        f.Add("Beta", "d2", "t2", {{"TXSize", "32"}}, "beta text");
        f.Add("Gamma", "d3", "t3", {{"TXSize", "33"}}, "gamma text");
        QVERIFY(f.window->Press("UpdateButton1"));
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QTreeWidget &list = f.List();
        const auto click = [&](int row) {
            const QRect place = list.visualItemRect(list.topLevelItem(row));
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, place.center());
        };
        if (loaded >= 0)
            click(loaded);
        QCOMPARE(SelectedRow(list), loaded);

        Database other;
        other.SetEncryptionKey(PresetDatabaseKey());
        other.SetDatabaseFile(f.shell.DataItem("Tambrelix"));
        QVERIFY(other.Connect());
        QVERIFY(other.SQLExecute("BEGIN EXCLUSIVE"));
        click(1);
        QCOMPARE(f.boxes.texts, QStringList{"Database Error: 5\n\ndatabase is locked"});
        QCOMPARE(SelectedRow(list), loaded);
        QCOMPARE(f.Text("NameFieldA1"), loaded < 0 ? "" : "Alpha");
        QCOMPARE(f.Text("ValueFieldA2"), loaded < 0 ? "12" : "31");
        QCOMPARE(f.Enabled("SaveButtonA1"), loaded >= 0);
        QVERIFY(other.Rollback());

        ClickCanvas(f, "CanvasA3");
        QCOMPARE(caution.messages.join(""), question);
        QCOMPARE(ListNames(f), left);
        QCOMPARE(f.boxes.texts.size(), 1);
    }

    // A preset whose load failed leaves no name to delete by.
    void deleteWithNoPresetLoaded()
    {
        PresetFixture f;
        RecordingCautionDialog caution;
        caution.answerYes = true;
        ListPresets(f, 1, 0);
        f.Field("AddressField1").clear();
        ClickCanvas(f, "CanvasA3");
        QCOMPARE(f.boxes.texts, QStringList{"An error has occured."});
        QVERIFY(caution.messages.isEmpty());
        QCOMPARE(AllRows(f).size(), 1);
    }
};

SHELL_TEST_MAIN(TestPresetCommands)
#include "tst_PresetCommands.moc"

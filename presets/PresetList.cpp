#include "presets/PresetList.h"

#include "common/LeadingNumber.h"
#include "mainwindow/ControlSelection.h"
#include "mainwindow/Window1.h"
#include "platform/desktop/MessageBox.h"
#include "presets/PresetTable.h"
#include "shell/App.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Cells of a preset list row.
enum Cell { NicknameCell = 0, DateCell = 3, TimeCell = 4, IdCell = 5 };

} // namespace

QString PresetNotFoundMessage()
{
    return QStringLiteral("An error has occured.  The selected account cannot be found.");
}

void PopulateListBox(QTreeWidget &list, const RecordSet &rows)
{
    RemoveAllRows(list);
    QList<QTreeWidgetItem *> items;
    for (const QStringList &record : rows.rows) {
        auto *item = new QTreeWidgetItem;
        for (int field = 0; field < record.size(); ++field)
            item->setText(field, record[field]);
        items.append(item);
    }
    // Adding rows selects none, so the list's change handler does not run.
    list.addTopLevelItems(items);
}

PresetList::PresetList(Window1 &window, Database &database)
    : QObject(&window), window(window), database(database)
{
    setObjectName(QStringLiteral("PresetList"));
}

void PresetList::UpdateButton1_Action()
{
    auto &list = *window.Find<QTreeWidget>(QStringLiteral("ListboxA1"));
    RemoveAllRows(list);
    const std::optional<RecordSet> presets = PresetTable(database).ListRows();
    if (presets)
        PopulateListBox(list, *presets);
    else
        TheApp().DisplayDatabaseError2(false);

    auto &chooser = *window.Find<QComboBox>(QStringLiteral("PopupMenuB1"));
    RemoveAllRows(chooser);
    QStringList rows{QStringLiteral("- Choose one -")};
    for (int row = 0; row < list.topLevelItemCount(); ++row)
        rows.append(list.topLevelItem(row)->text(NicknameCell));
    AddRows(chooser, rows);
    SelectRow(chooser, 0);
}

void PresetList::ListboxA1_Change()
{
    auto text = [this](const char *name) { return window.Find<QLineEdit>(QString::fromLatin1(name)); };
    auto button = [this](const char *name) { return window.Find<QAbstractButton>(QString::fromLatin1(name)); };
    auto popup = [this](const char *name) { return window.Find<QComboBox>(QString::fromLatin1(name)); };

    auto &list = *window.Find<QTreeWidget>(QStringLiteral("ListboxA1"));
    const int selected = SelectedRow(list);
    if (selected < 0 || list.topLevelItemCount() == 0) {
        button("ApplyButtonA1")->setEnabled(false);
        button("SaveButtonA1")->setEnabled(false);
        NoSelection();
        return;
    }

    const QTreeWidgetItem &row = *list.topLevelItem(selected);
    const std::optional<RecordSet> found = PresetTable(database).RowsWithKey(row.text(DateCell), row.text(TimeCell));
    if (!found) {
        TheApp().DisplayDatabaseError2(false);
        return;
    }
    // Presets made in the same second share their key: the list row's own ID
    // picks its record among them.
    const QStringList *record = PresetTable::RowWithId(*found, row.text(IdCell));
    if (record == nullptr) {
        // The preset was removed since the list was filled.
        MsgBox(PresetNotFoundMessage());
        return;
    }
    auto field = [&](const char *column) { return (*record)[found->ColumnIndex(QString::fromLatin1(column))]; };
    auto setChecked = [&](const char *box, const char *column) {
        window.Find<QCheckBox>(QString::fromLatin1(box))->setChecked(field(column) == QLatin1String("1"));
    };

    // The order matters: each check box and pop-up menu runs its handler as
    // it is set, and a later handler may undo what an earlier one did.
    text("NameFieldA1")->setText(field("Nickname"));
    text("TextFieldA1")->setText(field("Txt"));
    text("TextFieldA1")->setToolTip(field("Txt"));
    text("AddressField1")->setText(field("Name"));
    text("DateField1")->setText(field("theDate"));
    text("TimeField1")->setText(field("theTime"));
    loadedId = field("ID");
    button("SetButtonA1")->setEnabled(true);
    button("CheckBoxA1")->setEnabled(true);
    tFont = field("TXFont");
    FontSelect();
    setChecked("CheckBoxA4", "TXShadow");
    SelectRow(*popup("PopupMenuA1"), int(LeadingNumber(field("TXAlign").trimmed())));
    text("ValueFieldA5")->setText(field("TXPos1"));
    text("ValueFieldA6")->setText(field("TXPos2"));
    const char *const colours[][2] = {
        {"ColorFieldA1a", "Col16A1"}, {"ColorFieldA1b", "Col16A2"}, {"ColorFieldA1c", "Col16A3"},
        {"ColorFieldA2a", "Col16B1"}, {"ColorFieldA2b", "Col16B2"}, {"ColorFieldA2c", "Col16B3"},
        {"ColorFieldA3a", "Col16C1"}, {"ColorFieldA3b", "Col16C2"}, {"ColorFieldA3c", "Col16C3"}};
    for (const auto &[store, column] : colours)
        text(store)->setText(field(column));
    text("ValueFieldA2")->setText(field("TXSize"));
    text("ValueFieldA3")->setText(field("TRDim1"));
    text("ValueFieldA4")->setText(field("TRDim2"));
    SelectRow(*popup("PopupMenuA2"), int(LeadingNumber(field("TRMode"))));
    setChecked("CheckBoxA3", "TRKeyed");
    setChecked("CheckBoxAT1", "TRFlipH");
    setChecked("CheckBoxAT2", "TRFlipV");
    setChecked("CheckBoxAT3", "TRRotateL");
    setChecked("CheckBoxAT4", "TRRotateR");
    setChecked("CheckBoxAT5", "TRRotateA1");
    text("ValueFieldA13")->setText(field("TRRotateA2"));

    button("ApplyButtonA1")->setEnabled(true);
    button("SaveButtonA1")->setEnabled(true);
}

void PresetList::NoSelection()
{
    auto setText = [this](const char *name, const char *value) {
        window.Find<QLineEdit>(QString::fromLatin1(name))->setText(QString::fromLatin1(value));
    };
    auto box = [this](const char *name) { return window.Find<QAbstractButton>(QString::fromLatin1(name)); };

    for (const char *name : {"NameFieldA1", "TextFieldA1", "DateField1", "TimeField1", "AddressField1"})
        setText(name, "");
    loadedId.clear();
    box("SetButtonA1")->setEnabled(false);
    box("CheckBoxA1")->setEnabled(false);
    for (const char *name : {"PopupMenuA1", "PopupMenuA2", "PopupMenuA3"})
        SelectRow(*window.Find<QComboBox>(QString::fromLatin1(name)), 0);
    const char *const transforms[] = {"CheckBoxAT1", "CheckBoxAT2", "CheckBoxAT3", "CheckBoxAT4", "CheckBoxAT5"};
    for (const char *name : {"CheckBoxA3", "CheckBoxA4"})
        box(name)->setChecked(false);
    for (const char *name : transforms)
        box(name)->setChecked(false);
    for (const char *name : transforms)
        box(name)->setEnabled(true);
    const char *const texts[][2] = {
        {"ValueFieldA1", "0"}, {"ValueFieldA2", "12"}, {"ValueFieldA3", "480"}, {"ValueFieldA4", "60"},
        {"ValueFieldA5", "0"}, {"ValueFieldA6", "0"},  {"ValueFieldA9", "0"},   {"ValueFieldA10", "0"},
        {"ValueFieldA11", "0"}, {"ValueFieldA13", "0"}};
    for (const auto &[name, value] : texts)
        setText(name, value);
    const char *const colours[][2] = {
        {"ColorFieldA1a", "65535"}, {"ColorFieldA1b", "65535"}, {"ColorFieldA1c", "0"},
        {"ColorFieldA2a", "0"},     {"ColorFieldA2b", "0"},     {"ColorFieldA2c", "65535"},
        {"ColorFieldA3a", "13107"}, {"ColorFieldA3b", "13107"}, {"ColorFieldA3c", "13107"}};
    for (const auto &[name, value] : colours)
        setText(name, value);
}

void PresetList::FontSelect()
{
    auto &fonts = *window.Find<QComboBox>(QStringLiteral("PopupMenuA3"));
    // Each row is selected in turn, so the font store follows; with no match
    // the last row, the last installed font, stays.
    for (int row = 0; row <= fonts.count() - 1; ++row) {
        SelectRow(fonts, row);
        if (fonts.currentText().compare(tFont, Qt::CaseInsensitive) == 0)
            return;
    }
}

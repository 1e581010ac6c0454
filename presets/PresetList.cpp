#include "presets/PresetList.h"

#include "common/LeadingNumber.h"
#include "mainwindow/ControlSelection.h"
#include "mainwindow/Window1.h"
#include "platform/desktop/Fonts.h"
#include "platform/desktop/MessageBox.h"
#include "presets/PresetTable.h"
#include "presets/StyleTable.h"
#include "shell/App.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <limits>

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
    QTreeWidget &list = *window.ListboxA1;
    RemoveAllRows(list);
    const std::optional<RecordSet> presets = PresetTable(database).ListRows();
    if (presets)
        PopulateListBox(list, *presets);
    else
        DisplayDatabaseError(database, false);

    QComboBox &chooser = *window.PopupMenuB1;
    RemoveAllRows(chooser);
    QStringList rows{QStringLiteral("- Choose one -")};
    for (int row = 0; row < list.topLevelItemCount(); ++row)
        rows.append(list.topLevelItem(row)->text(NicknameCell));
    AddRows(chooser, rows);
    SelectRow(chooser, 0);
}

void PresetList::ListboxA1_Change()
{
    const QTreeWidget &list = *window.ListboxA1;
    const int selected = SelectedRow(list);
    if (selected < 0 || list.topLevelItemCount() == 0) {
        ResetEditor();
        return;
    }

    const QTreeWidgetItem &row = *list.topLevelItem(selected);
    const std::optional<RecordSet> found = PresetTable(database).RowsWithKey(row.text(DateCell), row.text(TimeCell));
    if (!found) {
        DisplayDatabaseError(database, false);
        SelectLoadedRow();
        return;
    }
    // Presets made in the same second share their key: the list row's own ID
    // picks its record among them.
    const QStringList *record = PresetTable::RowWithId(*found, row.text(IdCell));
    if (record == nullptr) {
        // The preset was removed since the list was filled.
        MsgBox(PresetNotFoundMessage());
        SelectLoadedRow();
        return;
    }
    auto field = [&](const char *column) { return (*record)[found->ColumnIndex(QString::fromLatin1(column))]; };

    window.NameFieldA1->setText(field("Nickname"));
    window.TextFieldA1->setText(field("Txt"));
    window.TextFieldA1->setToolTip(field("Txt"));
    window.AddressField1->setText(field("Name"));
    window.DateField1->setText(field("theDate"));
    window.TimeField1->setText(field("theTime"));
    loadedId = field("ID");
    window.SetButtonA1->setEnabled(true);
    window.CheckBoxA1->setEnabled(true);
    // The style in table order, which matters: each check box and pop-up
    // menu runs its handler as it is set, and a later handler may undo what
    // an earlier one did.
    for (const StyleSetting &setting : StyleSettings()) {
        if (setting.load != LoadRule::Kept)
            LoadSetting(setting, field(setting.column));
    }

    window.ApplyButtonA1->setEnabled(true);
    window.SaveButtonA1->setEnabled(true);
}

void PresetList::ResetEditor()
{
    window.ApplyButtonA1->setEnabled(false);
    window.SaveButtonA1->setEnabled(false);
    NoSelection();
}

void PresetList::SelectLoadedRow()
{
    QTreeWidget &list = *window.ListboxA1;
    int loadedRow = -1;
    for (int row = 0; !loadedId.isEmpty() && row < list.topLevelItemCount(); ++row) {
        if (list.topLevelItem(row)->text(IdCell) == loadedId)
            loadedRow = row;
    }
    // The editor holds that preset already: no second load.
    SelectRowWithoutHandler(list, loadedRow);
    if (loadedId.isEmpty())
        ResetEditor();
}

void PresetList::NoSelection()
{
    for (QLineEdit *field :
         {window.NameFieldA1, window.TextFieldA1, window.DateField1, window.TimeField1, window.AddressField1})
        field->clear();
    loadedId.clear();
    window.SetButtonA1->setEnabled(false);
    window.CheckBoxA1->setEnabled(false);
    // Row 0 of each menu: its handler writes alignment "1", mode "5" and font
    // "Helvetica" into the menu's store.
    for (QComboBox *menu : {window.PopupMenuA1, window.PopupMenuA2, window.PopupMenuA3})
        SelectRow(*menu, 0);
    // Every box unchecked, every plain field back to a new preset's value
    // (the track transparency to "0"), the colours to their defaults.
    for (const StyleSetting &setting : StyleSettings()) {
        if (setting.menu == nullptr)
            SetStyleControlText(window, setting, QString::fromLatin1(NewValue(setting)));
    }
    for (QCheckBox *box :
         {window.CheckBoxAT1, window.CheckBoxAT2, window.CheckBoxAT3, window.CheckBoxAT4, window.CheckBoxAT5})
        box->setEnabled(true);
}

void PresetList::LoadSetting(const StyleSetting &setting, const QString &value)
{
    auto menuRow = [this, &setting](const QString &number) {
        // Far-off numbers name no row; they must not overflow on the way.
        const int row = int(std::clamp(LeadingNumber(number), -1.0, double(std::numeric_limits<int>::max())));
        SelectRow(*(window.*setting.menu), row);
    };
    switch (setting.load) {
    case LoadRule::Kept:
        break;
    case LoadRule::Text:
    case LoadRule::Check:
        SetStyleControlText(window, setting, value);
        break;
    case LoadRule::FontByName:
        tFont = value;
        FontSelect();
        break;
    case LoadRule::MenuRow:
        menuRow(value);
        break;
    case LoadRule::MenuRowTrimmed:
        menuRow(value.trimmed());
        break;
    }
}

void PresetList::FontSelect()
{
    QComboBox &fonts = *window.PopupMenuA3;
    // Each row is selected in turn, so the font store follows.
    for (int row = 0; row <= fonts.count() - 1; ++row) {
        SelectRow(fonts, row);
        if (fonts.currentText().compare(tFont, Qt::CaseInsensitive) == 0)
            return;
    }
    // A font that is not installed ("Helvetica" on most Linux systems) is
    // drawn in the family that the font configuration puts in its place;
    // only when that is not listed either does the last row stay.
    const int substitute = fonts.findText(SubstituteFontFamily(tFont), Qt::MatchFixedString);
    if (substitute > 0)
        SelectRow(fonts, substitute);
}

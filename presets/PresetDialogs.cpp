/*
 * Builds the new-preset and edit-preset dialogs on one shared frame and carries their OK actions
 * to the database. PresetDialog lays out the shared controls, then each dialog's own, binds the
 * name and text fields and fixes the tab order. Window2 and Window3 each keep their open dialog in
 * a QPointer handed to OpenOnce. Accept in either dialog writes the table and, on success,
 * rebuilds the main window's list and reselects the row saved in IndexField1 before the dialog
 * opened; on failure it returns false.
 */
#include "presets/PresetDialogs.h"

#include "common/LeadingNumber.h"
#include "mainwindow/ControlSelection.h"
#include "mainwindow/Window1.h"
#include "platform/desktop/MessageBox.h"
#include "presets/PresetList.h"
#include "presets/PresetTable.h"
#include "shell/App.h"
#include "shell/Dialogs.h"
#include "widgets/WindowBuilder.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <limits>

#include <algorithm>

namespace {

constexpr QSize ContentSize{400, 185};

// Controls shared by both dialogs; OK is built disabled and without a caption, which the
// constructor fills in with "Create" or "Update".
const ControlRecord Members[] = {
    {ControlKind::PushButton, "OkayButton1", OnContent, 217, 140, 76, 20, "", "", 12, Disabled},
    {ControlKind::PushButton, "CancelButton1", OnContent, 107, 140, 76, 20, "Cancel", "", 12},
    {ControlKind::TextField, "TextFieldA1", OnContent, 85, 50, 295, 66, "", "", 12},
    {ControlKind::Label, "StaticTextA2", OnContent, 20, 50, 65, 22, "Text:", "", 12},
    {ControlKind::TextField, "NameFieldA1", OnContent, 85, 20, 180, 22, "", "", 12},
    {ControlKind::Label, "StaticTextA1", OnContent, 20, 20, 65, 22, "Name:", "", 12},
    Timer("Timer1", 500),
};

// The edit dialog's key of the preset, below the window's lower edge.
const ControlRecord KeyFields[] = {
    {ControlKind::TextField, "TimeField1", OnContent, 85, 190, 80, 22, "", "", 12},
    {ControlKind::TextField, "DateField1", OnContent, 0, 190, 80, 22, "", "", 12},
};

} // namespace

void ReloadPresetsAndSelectSavedRow(Window1 &window)
{
    window.UpdateButton1->click();
    const double saved = LeadingNumber(window.IndexField1->text());
    // IndexField1 holds what SaveSelectedRow wrote when the command began. The leading number is
    // clamped before the cast so no text can overflow int: "3" gives row 3, "-7" gives -1, and a
    // huge number gives INT_MAX, which names no row and so falls to the second SelectRow.
    const int row = int(std::clamp(saved, -1.0, double(std::numeric_limits<int>::max())));
    QTreeWidget &list = *window.ListboxA1;
    if (!SelectRow(list, row))
        SelectRow(list, -1);
}

PresetDialog::PresetDialog(Window1 &window, Database &database, const char *okCaption, const char *titleSuffix,
                           std::span<const ControlRecord> ownMembers)
    : window(window), database(database)
{
    // SetUpDialog returns the widget that holds the controls, and every build and bind below works
    // on it, so it must come first.
    content = &SetUpDialog(*this, ContentSize, QString::fromLatin1(titleSuffix), &window);
    BuildControls(*content, Members);
    BuildControls(*content, ownMembers);
    BindFrame(*content);
    OkayButton1().setText(QString::fromLatin1(okCaption));
    BindControl(*content, name, "NameFieldA1");
    BindControl(*content, text, "TextFieldA1");
    // Set once every control exists: no other field, hidden ones included,
    // may take the focus by Tab.
    SetTabStops(*content, {"NameFieldA1", "TextFieldA1"});
    name->setFocus();
}

bool PresetDialog::InputValid() const
{
    return !name->text().isEmpty() && !text->text().isEmpty();
}

QPointer<Window2> Window2::instance;

Window2 &Window2::Shared(Window1 &window, Database &database)
{
    return OpenOnce(instance, [&] { return new Window2(window, database); });
}

Window2::Window2(Window1 &window, Database &database)
    : PresetDialog(window, database, "Create", ": Creating a new preset")
{
    setObjectName(QStringLiteral("Window2"));
}

bool Window2::Accept()
{
    // The internal name and the key come from one moment.
    const QDateTime moment = QDateTime::currentDateTime();
    // Ticks supplies only the last three digits of the internal name; the date, minute and second,
    // and the key's date and time, all come from moment.
    if (!PresetTable(database).InsertNew(NameFieldA1().text(), TextFieldA1().text(), moment, PresetTable::Ticks())) {
        // The dialog stays open with its texts, so nothing typed is lost.
        DisplayDatabaseError(database, false);
        return false;
    }
    // The row reselected is the one saved when "+" was pressed, so the list goes back to the
    // preset the editor held rather than to the new one.
    ReloadPresetsAndSelectSavedRow(window);
    return true;
}

QPointer<Window3> Window3::instance;

Window3 &Window3::Shared(Window1 &window, Database &database)
{
    return OpenOnce(instance, [&] { return new Window3(window, database); });
}

Window3::Window3(Window1 &window, Database &database)
    : PresetDialog(window, database, "Update", ": Editing a preset", KeyFields)
{
    setObjectName(QStringLiteral("Window3"));
    BindControl(*content, keyDate, "DateField1");
    BindControl(*content, keyTime, "TimeField1");
}

bool Window3::Accept()
{
    PresetTable table(database);
    const std::optional<RecordSet> found = table.RowsWithKey(DateField1().text().trimmed(), TimeField1().text().trimmed());
    const QStringList *row = found ? PresetTable::RowWithId(*found, presetId) : nullptr;
    if (row == nullptr) {
        MsgBox(PresetNotFoundMessage());
        return false;
    }
    // The ID is read back from the found row rather than taken from presetId, which may be empty;
    // RowWithId then gives the first row of the key.
    const QString id = (*row)[found->ColumnIndex(QStringLiteral("ID"))];
    if (!table.Rename(id, NameFieldA1().text(), TextFieldA1().text())) {
        DisplayDatabaseError(database, false);
        return false;
    }
    database.Commit();
    ReloadPresetsAndSelectSavedRow(window);
    return true;
}

#include "presets/StyleEditor.h"

#include "common/LeadingNumber.h"
#include "mainwindow/ControlSelection.h"
#include "mainwindow/Window1.h"
#include "platform/desktop/Fonts.h"
#include "platform/desktop/MessageBox.h"
#include "common/NumberText.h"
#include "presets/PresetList.h"
#include "presets/PresetTable.h"
#include "presets/StyleTable.h"
#include "shell/App.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

const char *const ChooseOne = "- Choose one -";

// A step adds or takes 1 from the number in the field's text; a result past
// the bound on that side becomes the given text. Only that side is tested.
QString SteppedDown(const QString &text)
{
    const double value = LeadingNumber(text) - 1;
    return value < 0 ? QStringLiteral("0") : NumberText(value);
}

QString SteppedUp(const QString &text, double top, const char *aboveTop)
{
    const double value = LeadingNumber(text) + 1;
    return value > top ? QString::fromLatin1(aboveTop) : NumberText(value);
}

} // namespace

StyleEditor::StyleEditor(Window1 &window, const PresetList &presets, Database &database)
    : QObject(&window), window(window), presets(presets), database(database)
{
    setObjectName(QStringLiteral("StyleEditor"));
}

void StyleEditor::ValueFieldA1_SelChange()
{
    if (LeadingNumber(Text("ValueFieldA1")) > 0) {
        Box("CheckBoxA3").setChecked(false);
        SelectRow(Popup("PopupMenuA2"), 3);
    }
}

void StyleEditor::CheckBoxA3_Action()
{
    QComboBox &mode = Popup("PopupMenuA2");
    if (Box("CheckBoxA3").isChecked()) {
        SetTransparency(QStringLiteral("0"));
        Box("CheckBoxAT5").setChecked(false);
        mode.setEnabled(false);
    } else {
        mode.setEnabled(true);
    }
}

void StyleEditor::CheckBoxAT3_Action()
{
    const bool checked = Box("CheckBoxAT3").isChecked();
    Box("CheckBoxAT4").setEnabled(!checked);
    Box("CheckBoxAT5").setEnabled(!checked);
}

void StyleEditor::CheckBoxAT4_Action()
{
    const bool checked = Box("CheckBoxAT4").isChecked();
    Box("CheckBoxAT3").setEnabled(!checked);
    Box("CheckBoxAT5").setEnabled(!checked);
}

void StyleEditor::CheckBoxAT5_Action()
{
    const bool checked = Box("CheckBoxAT5").isChecked();
    Box("CheckBoxAT3").setEnabled(!checked);
    Box("CheckBoxAT4").setEnabled(!checked);
    if (checked)
        Box("CheckBoxA3").setChecked(false);
    Field("ValueFieldA13").setVisible(checked);
    window.Find<QWidget>(QStringLiteral("UpDownArrows3"))->setVisible(checked);
}

void StyleEditor::PopupMenuA1_Change()
{
    // "- Choose one -" counts as "Left".
    static const char *const codes[] = {"1", "1", "2", "3"};
    const int row = Popup("PopupMenuA1").currentIndex();
    if (row >= 0 && row < int(std::size(codes)))
        Field("ValueFieldA7").setText(QString::fromLatin1(codes[row]));
}

void StyleEditor::PopupMenuA2_Change()
{
    // Row k is transfer mode k; "- Choose one -" counts as 5, "Straight alpha".
    const int row = Popup("PopupMenuA2").currentIndex();
    if (row >= 0)
        Field("ValueFieldA8").setText(QString::number(row == 0 ? 5 : row));
}

void StyleEditor::PopupMenuA3_Change()
{
    const auto &fonts = Popup("PopupMenuA3");
    const int row = fonts.currentIndex();
    if (row >= 0)
        Field("ValueFieldA12").setText(row == 0 ? QStringLiteral("Helvetica") : fonts.currentText());
}

void StyleEditor::PopupMenuA3_Open()
{
    auto &fonts = Popup("PopupMenuA3");
    AddRows(fonts, QStringList{QString::fromLatin1(ChooseOne)} + InstalledFontFamilies());
    SelectRow(fonts, 0);
}

void StyleEditor::UpDownArrows1_Up()
{
    // A step changes the track transparency as typing does, so its coupling
    // runs too: "Keyed" never stays checked over a transparency above 0.
    SetTransparency(SteppedUp(Text("ValueFieldA1"), 100, "100"));
}

void StyleEditor::UpDownArrows1_Down()
{
    SetTransparency(SteppedDown(Text("ValueFieldA1")));
}

void StyleEditor::UpDownArrows2_Up()
{
    Field("ValueFieldA11").setText(SteppedUp(Text("ValueFieldA11"), 255, "255"));
}

void StyleEditor::UpDownArrows2_Down()
{
    Field("ValueFieldA11").setText(SteppedDown(Text("ValueFieldA11")));
}

// The angle wraps upwards only: past 360 it starts again at 0.
void StyleEditor::UpDownArrows3_Up()
{
    Field("ValueFieldA13").setText(SteppedUp(Text("ValueFieldA13"), 360, "0"));
}

void StyleEditor::UpDownArrows3_Down()
{
    Field("ValueFieldA13").setText(SteppedDown(Text("ValueFieldA13")));
}

void StyleEditor::UpDownArrows4_Up()
{
    Field("ValueFieldA2").setText(SteppedUp(Text("ValueFieldA2"), 100, "100"));
}

void StyleEditor::UpDownArrows4_Down()
{
    Field("ValueFieldA2").setText(SteppedDown(Text("ValueFieldA2")));
}

QLineEdit &StyleEditor::Field(const char *name) const
{
    return *window.Find<QLineEdit>(QString::fromLatin1(name));
}

QCheckBox &StyleEditor::Box(const char *name) const
{
    return *window.Find<QCheckBox>(QString::fromLatin1(name));
}

QComboBox &StyleEditor::Popup(const char *name) const
{
    return *window.Find<QComboBox>(QString::fromLatin1(name));
}

QString StyleEditor::Text(const char *name) const
{
    return Field(name).text();
}

void StyleEditor::SetTransparency(const QString &text)
{
    QLineEdit &field = Field("ValueFieldA1");
    {
        // Qt reports a cursor move for some texts and not for others; the
        // coupling runs exactly once, below.
        const QSignalBlocker blocker(field);
        field.setText(text);
    }
    ValueFieldA1_SelChange();
}

void StyleEditor::SaveButtonA1_Action()
{
    const int selected = SelectedRow(*window.Find<QTreeWidget>(QStringLiteral("ListboxA1")));
    Field("IndexField1").setText(QString::number(selected));

    PresetTable table(database);
    const QString date = Field("DateField1").text().trimmed();
    const QString time = Field("TimeField1").text().trimmed();
    const std::optional<RecordSet> found = table.RowsWithKey(date, time);

    // The loaded preset's own row: presets made in the same second share a
    // key, and saving one must leave the other as it is.
    const QStringList *row = found ? PresetTable::RowWithId(*found, presets.LoadedId()) : nullptr;
    if (row == nullptr) {
        MsgBox(PresetNotFoundMessage());
        return;
    }
    const QString id = (*row)[found->ColumnIndex(QStringLiteral("ID"))];

    QStringList values;
    for (const StyleSetting &setting : StyleSettings()) {
        if (setting.column != nullptr)
            values.append(StyleControlText(window, setting).trimmed());
    }
    if (!table.SaveStyle(id, values)) {
        DisplayDatabaseError(database, false);
        return;
    }
    database.Commit();
}

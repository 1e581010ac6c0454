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
#include "platform/scripts/TextTrackItems.h"
#include "shell/App.h"
#include "widgets/UpDownArrows.h"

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
    if (LeadingNumber(window.ValueFieldA1->text()) > 0) {
        window.CheckBoxA3->setChecked(false);
        SelectRow(*window.PopupMenuA2, 3);
    }
}

void StyleEditor::CheckBoxA3_Action()
{
    QComboBox &mode = *window.PopupMenuA2;
    if (window.CheckBoxA3->isChecked()) {
        SetTransparency(QStringLiteral("0"));
        window.CheckBoxAT5->setChecked(false);
        mode.setEnabled(false);
    } else {
        mode.setEnabled(true);
    }
}

void StyleEditor::CheckBoxAT3_Action()
{
    const bool checked = window.CheckBoxAT3->isChecked();
    window.CheckBoxAT4->setEnabled(!checked);
    window.CheckBoxAT5->setEnabled(!checked);
}

void StyleEditor::CheckBoxAT4_Action()
{
    const bool checked = window.CheckBoxAT4->isChecked();
    window.CheckBoxAT3->setEnabled(!checked);
    window.CheckBoxAT5->setEnabled(!checked);
}

void StyleEditor::CheckBoxAT5_Action()
{
    const bool checked = window.CheckBoxAT5->isChecked();
    window.CheckBoxAT3->setEnabled(!checked);
    window.CheckBoxAT4->setEnabled(!checked);
    if (checked)
        window.CheckBoxA3->setChecked(false);
    window.ValueFieldA13->setVisible(checked);
    window.UpDownArrows3->setVisible(checked);
}

void StyleEditor::PopupMenuA1_Change()
{
    // Row k is the k-th alignment; "- Choose one -" counts as "Left".
    const std::span<const TextAlignment> alignments = TextAlignments();
    const int row = window.PopupMenuA1->currentIndex();
    if (row >= 0 && row <= int(alignments.size()))
        window.ValueFieldA7->setText(QString::number(int(alignments[row == 0 ? 0 : row - 1].code)));
}

void StyleEditor::PopupMenuA2_Change()
{
    // Row k is transfer mode k; "- Choose one -" counts as 5, "Straight alpha".
    const int row = window.PopupMenuA2->currentIndex();
    if (row >= 0)
        window.ValueFieldA8->setText(QString::number(row == 0 ? 5 : row));
}

void StyleEditor::PopupMenuA3_Change()
{
    const auto &fonts = *window.PopupMenuA3;
    const int row = fonts.currentIndex();
    if (row >= 0)
        window.ValueFieldA12->setText(row == 0 ? QStringLiteral("Helvetica") : fonts.currentText());
}

void StyleEditor::PopupMenuA3_Open()
{
    auto &fonts = *window.PopupMenuA3;
    AddRows(fonts, QStringList{QString::fromLatin1(ChooseOne)} + InstalledFontFamilies());
    SelectRow(fonts, 0);
}

void StyleEditor::UpDownArrows1_Up()
{
    // A step changes the track transparency as typing does, so its coupling
    // runs too: "Keyed" never stays checked over a transparency above 0.
    SetTransparency(SteppedUp(window.ValueFieldA1->text(), 100, "100"));
}

void StyleEditor::UpDownArrows1_Down()
{
    SetTransparency(SteppedDown(window.ValueFieldA1->text()));
}

void StyleEditor::UpDownArrows2_Up()
{
    window.ValueFieldA11->setText(SteppedUp(window.ValueFieldA11->text(), 255, "255"));
}

void StyleEditor::UpDownArrows2_Down()
{
    window.ValueFieldA11->setText(SteppedDown(window.ValueFieldA11->text()));
}

// The angle wraps upwards only: past 360 it starts again at 0.
void StyleEditor::UpDownArrows3_Up()
{
    window.ValueFieldA13->setText(SteppedUp(window.ValueFieldA13->text(), 360, "0"));
}

void StyleEditor::UpDownArrows3_Down()
{
    window.ValueFieldA13->setText(SteppedDown(window.ValueFieldA13->text()));
}

void StyleEditor::UpDownArrows4_Up()
{
    window.ValueFieldA2->setText(SteppedUp(window.ValueFieldA2->text(), 100, "100"));
}

void StyleEditor::UpDownArrows4_Down()
{
    window.ValueFieldA2->setText(SteppedDown(window.ValueFieldA2->text()));
}

void StyleEditor::SetTransparency(const QString &text)
{
    QLineEdit &field = *window.ValueFieldA1;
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
    const int selected = SelectedRow(*window.ListboxA1);
    window.IndexField1->setText(QString::number(selected));

    PresetTable table(database);
    const QString date = window.DateField1->text().trimmed();
    const QString time = window.TimeField1->text().trimmed();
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

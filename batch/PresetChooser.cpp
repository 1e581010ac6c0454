#include "batch/PresetChooser.h"

#include "common/LeadingNumber.h"
#include "common/ScreenComponent.h"
#include "widgets/Canvas.h"
#include "mainwindow/ControlSelection.h"
#include "mainwindow/Window1.h"
#include "platform/desktop/PictureLoader.h"
#include "presets/PresetTable.h"
#include "presets/StyleTable.h"
#include "platform/scripts/TextTrackItems.h"
#include "shell/App.h"
#include "widgets/WindowBuilder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>


namespace {

// Cells of a preset list row that find its record.
enum PresetCell { DateCell = 3, TimeCell = 4, IdCell = 5 };

QString YesNo(const QString &flag)
{
    return flag == QLatin1String("1") ? QStringLiteral("Yes") : QStringLiteral("No");
}

} // namespace

PresetChooser::PresetChooser(Window1 &window, Database &database)
    : QObject(&window), window(window), database(database)
{
    setObjectName(QStringLiteral("PresetChooser"));
    // The chosen preset's text cannot be edited here, yet reads black on white.
    ShowBlackOnWhiteWhenDisabled(*window.TextFieldB0);
}

void PresetChooser::PopupMenuB1_Change()
{
    const int chosen = window.PopupMenuB1->currentIndex();
    if (chosen < 0)
        return;
    if (chosen == 0) {
        ShowNoPreset();
        shownRow = 0;
        return;
    }
    QTreeWidget &presets = *window.ListboxA1;
    const QTreeWidgetItem *listRow = presets.topLevelItem(chosen - 1);
    if (listRow == nullptr)
        return;

    const std::optional<RecordSet> found =
        PresetTable(database).RowsWithKey(listRow->text(DateCell), listRow->text(TimeCell));
    if (!found) {
        DisplayDatabaseError(database, false);
        // The editor still holds what the chooser named before, which is
        // what a batch run would stamp.
        ShowRowWithoutHandler(shownRow);
        return;
    }

    // Clearing first reloads the editor even when that row was selected
    // already, so unsaved edits give way to the stored preset.
    SelectRow(presets, -1);
    SelectRow(presets, chosen - 1);
    if (SelectedRow(presets) != chosen - 1) {
        // The load failed and told the user; the editor is reset, so the
        // chooser names no preset either.
        ShowNoPreset();
        ShowRowWithoutHandler(0);
        return;
    }
    shownRow = chosen;

    // Presets made in the same second share their key; the list row's ID
    // picks its own record among them (the load found it, too).
    const QStringList *record = PresetTable::RowWithId(*found, listRow->text(IdCell));
    if (record == nullptr)
        return;
    auto field = [&](Style style) { return StoredStyle(*found, *record, style); };
    using enum Style;

    const QString text = (*record)[found->ColumnIndex(QStringLiteral("Txt"))];
    window.TextFieldB0->setText(text);
    window.TextFieldB0->setToolTip(text);
    window.TextFieldB1->setText(YesNo(field(TRKeyed)));
    window.TextFieldB2->setText(YesNo(field(TXShadow)));
    window.TextFieldB3->setText(YesNo(field(TRFlipH)));
    window.TextFieldB4->setText(YesNo(field(TRFlipV)));
    QString rotation = QStringLiteral("No");
    if (field(TRRotateL) == QLatin1String("1"))
        rotation = QStringLiteral("Left");
    else if (field(TRRotateR) == QLatin1String("1"))
        rotation = QStringLiteral("Right");
    else if (field(TRRotateA1) == QLatin1String("1"))
        rotation = field(TRRotateA2) + QStringLiteral(" degrees");
    window.TextFieldB5->setText(rotation);
    SetSwatch(*window.CanvasColorB11, field(Col16B1), field(Col16B2), field(Col16B3));
    SetSwatch(*window.CanvasColorB12, field(Col16C1), field(Col16C2), field(Col16C3));
    window.TextFieldB21->setText(field(TRDim1) + QStringLiteral(" x ") + field(TRDim2));
    window.TextFieldB22->setText(QStringLiteral("(") + field(TXPos1) + QStringLiteral(",") + field(TXPos2)
                                 + QStringLiteral(")"));
    window.TextFieldB23->setText(field(TXSize));
    window.TextFieldB24->setText(AlignmentName(field(TXAlign)));
}

void PresetChooser::ShowRowWithoutHandler(int row)
{
    const QSignalBlocker blocker(window.PopupMenuB1);
    window.PopupMenuB1->setCurrentIndex(row < window.PopupMenuB1->count() ? row : 0);
    shownRow = window.PopupMenuB1->currentIndex();
}

void PresetChooser::ShowNoPreset()
{
    for (QLabel *value : {window.TextFieldB1, window.TextFieldB2, window.TextFieldB3, window.TextFieldB4,
                          window.TextFieldB5, window.TextFieldB21, window.TextFieldB22, window.TextFieldB23,
                          window.TextFieldB24})
        value->clear();
    const QPixmap none = PictureLoader::Resources().Picture(QStringLiteral("NoColor.png"));
    for (Canvas *swatch : {window.CanvasColorB11, window.CanvasColorB12})
        swatch->SetBackdrop(none);
}

void PresetChooser::SetSwatch(Canvas &swatch, const QString &red, const QString &green, const QString &blue)
{
    QPixmap picture(48, 20);
    picture.fill(QColor(ScreenComponent(red), ScreenComponent(green), ScreenComponent(blue)));
    swatch.SetBackdrop(picture);
}

#include "batch/PresetChooser.h"

#include "common/LeadingNumber.h"
#include "common/ScreenComponent.h"
#include "widgets/Canvas.h"
#include "mainwindow/ControlSelection.h"
#include "mainwindow/Window1.h"
#include "platform/desktop/PictureLoader.h"
#include "presets/PresetTable.h"
#include "shell/App.h"
#include "widgets/WindowBuilder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>


namespace {

// Cells of a preset list row that find its record.
enum PresetCell { DateCell = 3, TimeCell = 4, IdCell = 5 };

const char *const SummaryValues[] = {"TextFieldB1",  "TextFieldB2",  "TextFieldB3",  "TextFieldB4", "TextFieldB5",
                                     "TextFieldB21", "TextFieldB22", "TextFieldB23", "TextFieldB24"};

const char *const Swatches[] = {"CanvasColorB11", "CanvasColorB12"};

QString YesNo(const QString &flag)
{
    return flag == QLatin1String("1") ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString AlignmentName(const QString &code)
{
    if (code == QLatin1String("1"))
        return QStringLiteral("Left");
    if (code == QLatin1String("2"))
        return QStringLiteral("Center");
    if (code == QLatin1String("3"))
        return QStringLiteral("Right");
    return QStringLiteral("N/A");
}

} // namespace

PresetChooser::PresetChooser(Window1 &window, Database &database)
    : QObject(&window), window(window), database(database)
{
    setObjectName(QStringLiteral("PresetChooser"));
    // The chosen preset's text cannot be edited here, yet reads black on white.
    ShowBlackOnWhiteWhenDisabled(*window.Find<QLineEdit>(QStringLiteral("TextFieldB0")));
}

void PresetChooser::PopupMenuB1_Change()
{
    const int chosen = window.Find<QComboBox>(QStringLiteral("PopupMenuB1"))->currentIndex();
    if (chosen < 0)
        return;
    if (chosen == 0) {
        ShowNoPreset();
        return;
    }
    auto &presets = *window.Find<QTreeWidget>(QStringLiteral("ListboxA1"));
    const QTreeWidgetItem *listRow = presets.topLevelItem(chosen - 1);
    if (listRow == nullptr)
        return;

    const std::optional<RecordSet> found =
        PresetTable(database).RowsWithKey(listRow->text(DateCell), listRow->text(TimeCell));
    if (!found) {
        DisplayDatabaseError(database, false);
        return;
    }
    // Presets made in the same second share their key; the list row's ID picks
    // its own record among them.
    const QStringList *record = PresetTable::RowWithId(*found, listRow->text(IdCell));
    if (record == nullptr) {
        // Gone from the table since the list was filled: nothing to sum up. The
        // preset list's own load below tells the user.
        ShowNoPreset();
    } else {
        auto field = [&](const char *column) { return (*record)[found->ColumnIndex(QString::fromLatin1(column))]; };

        auto &text = *window.Find<QLineEdit>(QStringLiteral("TextFieldB0"));
        text.setText(field("Txt"));
        text.setToolTip(field("Txt"));
        SetValue("TextFieldB1", YesNo(field("TRKeyed")));
        SetValue("TextFieldB2", YesNo(field("TXShadow")));
        SetValue("TextFieldB3", YesNo(field("TRFlipH")));
        SetValue("TextFieldB4", YesNo(field("TRFlipV")));
        QString rotation = QStringLiteral("No");
        if (field("TRRotateL") == QLatin1String("1"))
            rotation = QStringLiteral("Left");
        else if (field("TRRotateR") == QLatin1String("1"))
            rotation = QStringLiteral("Right");
        else if (field("TRRotateA1") == QLatin1String("1"))
            rotation = field("TRRotateA2") + QStringLiteral(" degrees");
        SetValue("TextFieldB5", rotation);
        SetSwatch("CanvasColorB11", field("Col16B1"), field("Col16B2"), field("Col16B3"));
        SetSwatch("CanvasColorB12", field("Col16C1"), field("Col16C2"), field("Col16C3"));
        SetValue("TextFieldB21", field("TRDim1") + QStringLiteral(" x ") + field("TRDim2"));
        SetValue("TextFieldB22", QStringLiteral("(") + field("TXPos1") + QStringLiteral(",") + field("TXPos2")
                                     + QStringLiteral(")"));
        SetValue("TextFieldB23", field("TXSize"));
        SetValue("TextFieldB24", AlignmentName(field("TXAlign")));
    }

    // Clearing first reloads the editor even when that row was selected
    // already, so unsaved edits give way to the stored preset.
    SelectRow(presets, -1);
    SelectRow(presets, chosen - 1);
}

void PresetChooser::ShowNoPreset()
{
    for (const char *name : SummaryValues)
        SetValue(name, QString());
    const QPixmap none = PictureLoader::Resources().Picture(QStringLiteral("NoColor.png"));
    for (const char *name : Swatches)
        window.Find<Canvas>(QString::fromLatin1(name))->SetBackdrop(none);
}

void PresetChooser::SetValue(const char *name, const QString &text)
{
    window.Find<QLabel>(QString::fromLatin1(name))->setText(text);
}

void PresetChooser::SetSwatch(const char *name, const QString &red, const QString &green, const QString &blue)
{
    auto &swatch = *window.Find<Canvas>(QString::fromLatin1(name));
    QPixmap picture(48, 20);
    picture.fill(QColor(ScreenComponent(red), ScreenComponent(green), ScreenComponent(blue)));
    swatch.SetBackdrop(picture);
}

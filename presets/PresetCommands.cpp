#include "presets/PresetCommands.h"

#include "mainwindow/ControlSelection.h"
#include "mainwindow/Window1.h"
#include "platform/desktop/CautionDialog.h"
#include "platform/desktop/MessageBox.h"
#include "platform/desktop/PictureLoader.h"
#include "player/ScriptItems.h"
#include "presets/PresetDialogs.h"
#include "presets/PresetFolder.h"
#include "presets/PresetList.h"
#include "presets/PresetTable.h"
#include "shell/App.h"
#include "widgets/Canvas.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <tuple>

void AttachPresetCommands(Window1 &window, const PresetList &presets, Database &database)
{
    auto *commands = new PresetCommands(window, presets, database);
    const std::tuple<Canvas *, void (PresetCommands::*)(), void (PresetCommands::*)(), void (PresetCommands::*)()>
        buttons[] = {
            {window.CanvasA2, &PresetCommands::CanvasA2_MouseDown, &PresetCommands::CanvasA2_MouseExit,
             &PresetCommands::CanvasA2_MouseUp},
            {window.CanvasA3, &PresetCommands::CanvasA3_MouseDown, &PresetCommands::CanvasA3_MouseExit,
             &PresetCommands::CanvasA3_MouseUp},
        };
    for (const auto &[canvas, down, exit, up] : buttons) {
        QObject::connect(canvas, &Canvas::MouseDown, commands, down);
        QObject::connect(canvas, &Canvas::MouseExit, commands, exit);
        QObject::connect(canvas, &Canvas::MouseUp, commands, up);
    }
    QObject::connect(window.CheckBoxA1, &QCheckBox::toggled, commands, &PresetCommands::CheckBoxA1_Action);
}

PresetCommands::PresetCommands(Window1 &window, const PresetList &presets, Database &database)
    : QObject(&window), window(window), presets(presets), database(database)
{
    setObjectName(QStringLiteral("PresetCommands"));
}

void PresetCommands::CanvasA2_MouseDown()
{
    ShowPicture(*window.CanvasA2, "AppAdd2.png");
}

void PresetCommands::CanvasA2_MouseExit()
{
    ShowPicture(*window.CanvasA2, "AppAdd1.png");
}

void PresetCommands::CanvasA2_MouseUp()
{
    SaveSelectedRow();
    ShowPicture(*window.CanvasA2, "AppAdd1.png");
    Window2::Shared(window, database);
}

void PresetCommands::CanvasA3_MouseDown()
{
    ShowPicture(*window.CanvasA3, "AppRemove2.png");
}

void PresetCommands::CanvasA3_MouseExit()
{
    ShowPicture(*window.CanvasA3, "AppRemove1.png");
}

void PresetCommands::CanvasA3_MouseUp()
{
    QTreeWidget &list = *window.ListboxA1;
    const int selected = SelectedRow(list);
    if (selected < 0 || list.topLevelItemCount() == 0)
        return;
    if (window.AddressField1->text().isEmpty()) {
        MsgBox(QStringLiteral("An error has occured."));
        return;
    }
    ShowPicture(*window.CanvasA3, "AppRemove1.png");

    const QString question = QStringLiteral("Delete \"") + list.topLevelItem(selected)->text(0) + QStringLiteral("\"?");
    if (!CautionYesNo(question, QStringLiteral("By choosing Yes, the Preview movie will also be closed.")))
        return;
    const int k = SaveSelectedRow();
    const QString folderName = window.AddressField1->text();

    // Only the loaded preset's own row goes, also when another preset shares
    // its date and time.
    if (!PresetTable(database).Delete(presets.LoadedId())) {
        DisplayDatabaseError(database, true);
        return;
    }
    database.Commit();
    RemovePresetFolder(TheApp().dFdr10, folderName);
    QTQuit({});
    // No preset is loaded now: the editor is reset, the track transparency
    // too, which no preset stores and so no load would take back.
    SelectRow(list, -1);
    // The preview must be dropped or set again before "Set" works.
    window.OpenFieldA1->clear();

    window.UpdateButton1->click();
    // The preset that followed the deleted one, or the new last one.
    const int count = list.topLevelItemCount();
    SelectRow(list, k <= count - 1 ? k : k - 1);
}

void PresetCommands::CheckBoxA1_Action()
{
    QCheckBox &box = *window.CheckBoxA1;
    // The box is a momentary button: it never keeps its check mark, and
    // taking it away runs this handler again, which then does nothing.
    if (!box.isChecked())
        return;
    SaveSelectedRow();
    box.setChecked(false);

    Window3 &dialog = Window3::Shared(window, database);
    dialog.NameFieldA1().setText(window.NameFieldA1->text());
    dialog.TextFieldA1().setText(window.TextFieldA1->text());
    dialog.DateField1().setText(window.DateField1->text());
    dialog.TimeField1().setText(window.TimeField1->text());
    dialog.presetId = presets.LoadedId();
}

void PresetCommands::ShowPicture(Canvas &canvas, const char *picture)
{
    canvas.SetBackdrop(PictureLoader::Resources().Picture(QString::fromLatin1(picture)));
}

int PresetCommands::SaveSelectedRow()
{
    const int selected = SelectedRow(*window.ListboxA1);
    window.IndexField1->setText(QString::number(selected));
    return selected;
}

#pragma once

#include <QObject>

class Canvas;
class Database;
class PresetList;
class Window1;

// The commands of the preset list's strip and the "Edit" box: "+" opens the
// new-preset dialog, "Edit" the edit-preset dialog over the loaded preset,
// and "-" deletes the loaded preset after a Yes/No question, with its folder
// under "Text", and quits the movie player, which closes the preview. The
// image buttons show their pressed picture from the press until the pointer
// leaves them or the command lets them go.
// Binds the commands to the strip's image buttons and the "Edit" box.
void AttachPresetCommands(Window1 &window, const PresetList &presets, Database &database);

class PresetCommands : public QObject
{
    Q_OBJECT

public:
    PresetCommands(Window1 &window, const PresetList &presets, Database &database);

    void CanvasA2_MouseDown();
    void CanvasA2_MouseExit();
    void CanvasA2_MouseUp();
    void CanvasA3_MouseDown();
    void CanvasA3_MouseExit();
    void CanvasA3_MouseUp();
    void CheckBoxA1_Action();

private:
    void ShowPicture(Canvas &canvas, const char *picture);
    // The index of the list's selected row, kept in IndexField1 for the end
    // of the command.
    int SaveSelectedRow();

    Window1 &window;
    const PresetList &presets;
    Database &database;
};

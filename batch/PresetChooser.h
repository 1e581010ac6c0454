#pragma once

#include <QObject>
#include <QString>

class Canvas;
class Database;
class Window1;

// The batch's preset chooser PopupMenuB1 and its read-only summary: choosing
// a preset shows its stored text and style on the "Save/Export" page and
// selects it in the preset list, which loads it into the style editor that
// the batch run reads.
class PresetChooser : public QObject
{
    Q_OBJECT

public:
    PresetChooser(Window1 &window, Database &database);

    void PopupMenuB1_Change();

private:
    void ShowNoPreset();
    // Puts the chooser on a row without loading it again.
    void ShowRowWithoutHandler(int row);
    void SetSwatch(Canvas &swatch, const QString &red, const QString &green, const QString &blue);

    Window1 &window;
    Database &database;
    // The row whose preset the chooser last loaded into the editor.
    int shownRow = 0;
};

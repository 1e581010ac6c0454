#pragma once

#include <QObject>
#include <QString>

class Database;
class QTreeWidget;
class Window1;
struct RecordSet;
struct StyleSetting;

// Shown when the loaded preset's row is no longer in the table.
QString PresetNotFoundMessage();

// Fills a list box from a query's rows: one row per record, in order, field i
// in cell i (only the shown columns are seen; the rest travel with the row).
// Runs no change handler.
void PopulateListBox(QTreeWidget &list, const RecordSet &rows);

// The preset list of the "Create/Edit" page and what loading a preset does:
// the reload behind UpdateButton1 (the list and the batch preset chooser),
// the load of the selected preset into the style editor, the editor's reset
// when nothing is selected, and the font search. Each list row carries the
// preset's Nickname, Name, Txt, theDate, theTime and ID in cells 0 to 5.
class PresetList : public QObject
{
    Q_OBJECT

public:
    PresetList(Window1 &window, Database &database);

    void UpdateButton1_Action();
    void ListboxA1_Change();
    void NoSelection();
    void FontSelect();

    // The ID of the preset loaded in the editor; "" while none is.
    QString LoadedId() const { return loadedId; }

private:
    // Disables Apply and Save and resets the editor: no preset is loaded.
    void ResetEditor();
    // After a load that failed, the selection goes back to the preset that
    // the editor still holds, so that what the list names is what Save,
    // Edit and Delete act on; with none loaded, no row stays selected.
    void SelectLoadedRow();

    // Writes one stored style value into the editor as its load rule says.
    void LoadSetting(const StyleSetting &setting, const QString &value);

    Window1 &window;
    Database &database;
    QString tFont;
    QString loadedId;
};

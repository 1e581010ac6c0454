#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;
class Window1;

// The columns of the batch list's rows. A row's key is its path: everyone
// who acts on a listed movie turns the path text back into a file.
namespace BatchColumn {
enum { Icon = 0, Movie = 1, Path = 2, Duration = 3, Width = 4, Height = 5 };
}

// The movie file of a batch list row, and whether the row is in the batch.
QString RowPath(const QTreeWidgetItem &row);
bool RowChecked(const QTreeWidgetItem &row);

// The batch list of the "Save/Export" page: movies dropped on ListboxB1 each
// become a row (name, path, length, picture size, and a check box that puts
// the movie in the batch), the buttons under the list act on its rows, and
// the list's timer greys and unchecks rows whose file has gone and enables the
// controls. Nothing of the list is stored.
class BatchList : public QObject
{
    Q_OBJECT

public:
    explicit BatchList(Window1 &window);

    // Makes the list take drops of the movie file types, with its headings fixed
    // and the length and size columns centred.
    void ListboxB1_Open();
    // Lists every file of a drop that passes the movie file check, in the
    // drop's order; any other file is passed over without a word.
    void ListboxB1_DropObject(const QStringList &paths);
    void CheckBoxB1_Action();
    void ShowButtonB1_Action();
    void RemoveButtonB1_Action();
    void ClearButtonB1_Action();
    void TimerB1_Action();

private:
    bool AddMovie(const QString &path);
    static void ShowMyFolder(const QString &path);
    QTreeWidget &List() const;

    Window1 &window;
};

#pragma once

#include "batch/DropQueue.h"
#include "batch/FilePresence.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class ListingProgress;
class RowPaths;
class QTimer;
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

// What the batch list asks of files, away from the event loop: whether a
// dropped file is a movie to list, and whether a listed movie's file is there.
struct BatchFileChecks
{
    DropQueue::Check dropped = CheckDroppedFile;
    FilePresence::Exists exists = FileExists;
};

// The batch list of the "Save/Export" page: movies dropped on ListboxB1 each
// become a row (name, path, length, picture size, and a check box that puts
// the movie in the batch), the buttons under the list act on its rows, and
// the list's timer greys and unchecks rows whose file has gone and enables the
// controls. Nothing of the list is stored.
//
// The files are read away from the event loop, so that the windows keep
// answering with thousands of rows: a drop's files are checked one after
// another and their rows added in the drop's order as they pass, under a
// progress window when that takes a while; the timer's tick looks for every
// row's file and marks the rows once the look is done.
class BatchList : public QObject
{
    Q_OBJECT

public:
    explicit BatchList(Window1 &window);

    // Makes the list take drops of the movie file types, with its headings fixed
    // and the length and size columns centred.
    void ListboxB1_Open();
    // Lists every file among a drop's items that passes the movie file
    // check, in the drop's order, after the files of earlier drops; any other
    // item is passed over without a word.
    void ListboxB1_DropObject(const DraggedItems &items);
    void CheckBoxB1_Action();
    void ShowButtonB1_Action();
    void RemoveButtonB1_Action();
    void ClearButtonB1_Action();
    void TimerB1_Action();

    // Whether dropped files are still to be checked or listed.
    bool Listing() const;
    // Whether a tick's marking is still to come.
    bool Marking() const;

    // While held, no dropped file is read and no row is added or marked; a
    // batch run holds the list while it stamps. What waited follows after.
    void Hold();
    void Release();

    // Replaces the checks, as tests do to pace them or see where they run;
    // each check runs on a thread of its own, never on the event loop's.
    void UseFileChecks(const BatchFileChecks &checks);

private:
    void AddCheckedMovies();
    void ShowProgress();
    void MarkRows(const QStringList &paths, const QList<bool> &present);
    void EnableControls(bool anyChecked);
    void StopChecks();
    static void ShowMyFolder(const QString &path);
    QTreeWidget &List() const;

    Window1 &window;
    BatchFileChecks checks;
    DropQueue drops;
    FilePresence presence;
    RowPaths *rowPaths = nullptr;
    QList<bool> marked; // what the last marking found for each row the paths kept
    QTimer *progressDelay = nullptr;
    QPointer<ListingProgress> progress;
    int holds = 0;
    bool tickWaiting = false; // a tick came while a look ran
};

// Holds the batch list while it lives.
class BatchListHold
{
public:
    explicit BatchListHold(BatchList *list);
    ~BatchListHold();
    BatchListHold(const BatchListHold &) = delete;
    BatchListHold &operator=(const BatchListHold &) = delete;

private:
    QPointer<BatchList> list;
};

#include "batch/BatchList.h"

#include "batch/ListingProgress.h"
#include "batch/RowPaths.h"
#include "mainwindow/ControlSelection.h"
#include "mainwindow/Window1.h"
#include "platform/desktop/FileManager.h"
#include "platform/desktop/MessageBox.h"
#include "platform/desktop/PictureLoader.h"
#include "platform/moviefiles/FileTypes.h"
#include "widgets/FileDrop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <climits>
#include <utility>

namespace {

// The path text of a row whose file is there, and of one whose file is gone.
const QColor PresentColor(0, 0, 0);
const QColor MissingColor(0x99, 0x99, 0x99);

// The rows added at one turn of the event loop: thousands of movies that
// passed while the windows were busy are listed over several turns.
constexpr int RowsAtATime = 500;

// A new row, unchecked and with no colour of its own until the next tick.
QTreeWidgetItem *NewRow(const ListedMovie &movie, const QIcon &icon)
{
    auto *row = new QTreeWidgetItem;
    row->setText(BatchColumn::Icon, QStringLiteral(" "));
    row->setIcon(BatchColumn::Icon, icon);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(BatchColumn::Path, Qt::Unchecked);
    row->setText(BatchColumn::Movie, movie.name);
    row->setText(BatchColumn::Path, movie.path);
    row->setText(BatchColumn::Width, QString::number(movie.picture.width()));
    row->setText(BatchColumn::Height, QString::number(movie.picture.height()));
    row->setText(BatchColumn::Duration, movie.duration);
    for (int column : {BatchColumn::Duration, BatchColumn::Width, BatchColumn::Height})
        row->setTextAlignment(column, Qt::AlignCenter);
    return row;
}

// Marks rows grey and out of the batch when their file is missing, black
// when it is there, then has the list repaint them at once rather than at
// every row.
class RowMarks
{
public:
    explicit RowMarks(QTreeWidget &list) : list(list), quiet(list.model()) {}

    void Mark(int index, bool there)
    {
        QTreeWidgetItem &row = *list.topLevelItem(index);
        row.setForeground(BatchColumn::Path, there ? presentColor : missingColor);
        if (!there)
            row.setCheckState(BatchColumn::Path, Qt::Unchecked);
        first = std::min(first, index);
        last = std::max(last, index);
    }

    void Show()
    {
        quiet.unblock();
        QAbstractItemModel &model = *list.model();
        if (last >= first)
            emit model.dataChanged(model.index(first, 0), model.index(last, list.columnCount() - 1),
                                   {Qt::ForegroundRole, Qt::CheckStateRole});
    }

private:
    QTreeWidget &list;
    QSignalBlocker quiet;
    const QBrush presentColor{PresentColor};
    const QBrush missingColor{MissingColor};
    int first = INT_MAX;
    int last = -1;
};

} // namespace

QString RowPath(const QTreeWidgetItem &row)
{
    return row.text(BatchColumn::Path);
}

bool RowChecked(const QTreeWidgetItem &row)
{
    return row.checkState(BatchColumn::Path) == Qt::Checked;
}

BatchList::BatchList(Window1 &window) : QObject(&window), window(window)
{
    setObjectName(QStringLiteral("BatchList"));
    connect(&drops, &DropQueue::Progressed, this, &BatchList::AddCheckedMovies);
    connect(&presence, &FilePresence::Looked, this, &BatchList::MarkRows);
    rowPaths = new RowPaths(*window.ListboxB1, BatchColumn::Path, this);
    // A drop over in a moment lists its rows without a window flashing by.
    progressDelay = new QTimer(this);
    progressDelay->setSingleShot(true);
    progressDelay->setInterval(400);
    connect(progressDelay, &QTimer::timeout, this, &BatchList::ShowProgress);
    // The main window lives until the program ends; its threads do not.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &BatchList::StopChecks);
}

QTreeWidget &BatchList::List() const
{
    return *window.ListboxB1;
}

void BatchList::ListboxB1_Open()
{
    QTreeWidget &list = List();
    list.setAcceptDrops(true);
    auto *drop = new FileDrop(*list.viewport(), &FileTypes::IsAccepted, FileDrop::Checks::ByReceiver);
    connect(drop, &FileDrop::DropItems, this, &BatchList::ListboxB1_DropObject);
    list.header()->setSectionsClickable(false);
    list.setSortingEnabled(false);
    for (int column : {BatchColumn::Duration, BatchColumn::Width, BatchColumn::Height})
        list.headerItem()->setTextAlignment(column, Qt::AlignCenter);
}

void BatchList::ListboxB1_DropObject(const DraggedItems &items)
{
    if (drops.IsIdle())
        progressDelay->start();
    drops.Add(items, checks.dropped);
    if (progress) {
        const DropQueue::Count count = drops.Counted();
        progress->ShowCount(count.checked, count.files);
    }
}

bool BatchList::Listing() const
{
    return !drops.IsIdle();
}

// Adds the rows of the movies checked since the last call, at the end.
void BatchList::AddCheckedMovies()
{
    if (holds > 0)
        return;
    const DropQueue::Part part = drops.Take(RowsAtATime);
    if (!part.movies.isEmpty()) {
        const QIcon icon(PictureLoader::Resources().Picture(QStringLiteral("qt_icon.png")));
        QList<QTreeWidgetItem *> rows;
        rows.reserve(part.movies.size());
        for (const ListedMovie &movie : part.movies)
            rows.append(NewRow(movie, icon));
        List().addTopLevelItems(rows);
    }
    if (part.Done()) {
        progressDelay->stop();
        if (progress)
            std::exchange(progress, nullptr)->Finish();
    } else if (progress) {
        progress->ShowCount(part.count.checked, part.count.files);
    }
}

void BatchList::ShowProgress()
{
    const DropQueue::Count count = drops.Counted();
    if (progress || count.Done())
        return;
    progress = new ListingProgress(window);
    progress->ShowCount(count.checked, count.files);
    progress->show();
}

void BatchList::CheckBoxB1_Action()
{
    const Qt::CheckState state =
        window.CheckBoxB1->isChecked() ? Qt::Checked : Qt::Unchecked;
    QTreeWidget &list = List();
    for (int row = 0; row < list.topLevelItemCount(); ++row)
        list.topLevelItem(row)->setCheckState(BatchColumn::Path, state);
}

void BatchList::ShowButtonB1_Action()
{
    QTreeWidget &list = List();
    const int selected = SelectedRow(list);
    if (list.topLevelItemCount() == 0 || selected < 0)
        return;
    const QString path = RowPath(*list.topLevelItem(selected));
    if (path.isEmpty()) {
        MsgBox(QStringLiteral("The path to the selected movie is invalid."));
        return;
    }
    if (!QFileInfo::exists(path)) {
        MsgBox(QStringLiteral("The selected movie cannot be found."));
        return;
    }
    ShowMyFolder(path);
}

// The file manager shows the file selected in its folder and comes to the front.
void BatchList::ShowMyFolder(const QString &path)
{
    InstalledFileManager().ShowItem(path);
}

void BatchList::RemoveButtonB1_Action()
{
    QTreeWidget &list = List();
    const int selected = SelectedRow(list);
    if (list.topLevelItemCount() == 0 || selected < 0)
        return;
    delete list.takeTopLevelItem(selected);
    // The list moves the selection on to the next row, which the user never chose.
    SelectRow(list, -1);
}

void BatchList::ClearButtonB1_Action()
{
    QTreeWidget &list = List();
    if (list.topLevelItemCount() > 0)
        RemoveAllRows(list);
}

// A look at every row's file first, away from the event loop; the rows are
// marked and the controls enabled once it is done. A tick that comes while a
// look runs starts another as soon as it ends.
void BatchList::TimerB1_Action()
{
    if (presence.IsRunning()) {
        tickWaiting = true;
        return;
    }
    if (List().topLevelItemCount() == 0) {
        EnableControls(false);
        return;
    }
    presence.Start(rowPaths->Current(), checks.exists);
}

bool BatchList::Marking() const
{
    return presence.IsRunning() || tickWaiting;
}

// Marks first, so that a row whose file has gone never counts for the batch
// button. A row added since the look began waits for the next one.
void BatchList::MarkRows(const QStringList &paths, const QList<bool> &present)
{
    // A batch run holds the list; the tick after it looks again.
    if (holds > 0) {
        tickWaiting = false;
        return;
    }
    QTreeWidget &list = List();
    RowMarks marks(list);
    bool anyChecked = false;
    if (rowPaths->Kept()) {
        // The rows the look saw, unchanged: only a row whose file came or
        // went, or is missing (it may have been checked since), is touched.
        for (int index = 0; index < paths.size(); ++index) {
            if (!present[index] || index >= marked.size() || !marked[index])
                marks.Mark(index, present[index]);
        }
        marked = present;
        for (int index = 0; index < paths.size() && !anyChecked; ++index)
            anyChecked = present[index] && RowChecked(*list.topLevelItem(index));
    } else {
        // Rows were removed or changed meanwhile: each is found by its path.
        marked.clear();
        QHash<QString, bool> byPath;
        byPath.reserve(paths.size());
        for (int looked = 0; looked < paths.size(); ++looked)
            byPath.insert(paths[looked], present[looked]);
        for (int index = 0; index < list.topLevelItemCount(); ++index) {
            const auto found = byPath.constFind(RowPath(*list.topLevelItem(index)));
            if (found == byPath.cend())
                continue;
            marks.Mark(index, *found);
            anyChecked = anyChecked || (*found && RowChecked(*list.topLevelItem(index)));
        }
    }
    marks.Show();
    EnableControls(anyChecked);
    if (std::exchange(tickWaiting, false))
        TimerB1_Action();
}

void BatchList::EnableControls(bool anyChecked)
{
    const QTreeWidget &list = List();
    const int rows = list.topLevelItemCount();
    const bool rowSelected = rows > 0 && SelectedRow(list) >= 0;
    for (QPushButton *button : {window.ShowButtonB1, window.RemoveButtonB1, window.ClearButtonB1})
        button->setEnabled(rowSelected);
    window.CheckBoxB1->setEnabled(rows > 0);
    const bool presetChosen = window.PopupMenuB1->currentIndex() >= 1;
    window.SaveBevelB1->setEnabled(rows > 0 && presetChosen && anyChecked);
}

void BatchList::Hold()
{
    if (holds++ == 0)
        drops.Hold();
}

void BatchList::Release()
{
    if (--holds > 0)
        return;
    drops.Release();
    AddCheckedMovies();
}

void BatchList::UseFileChecks(const BatchFileChecks &fileChecks)
{
    checks = fileChecks;
}

// The program is quitting: what is left of a drop is forgotten with the list.
void BatchList::StopChecks()
{
    drops.Stop();
    presence.Stop();
    tickWaiting = false;
    progressDelay->stop();
    if (progress)
        std::exchange(progress, nullptr)->Finish();
}

BatchListHold::BatchListHold(BatchList *list) : list(list)
{
    if (list)
        list->Hold();
}

BatchListHold::~BatchListHold()
{
    if (list)
        list->Release();
}

#include "batch/BatchList.h"

#include "mainwindow/ControlSelection.h"
#include "mainwindow/Window1.h"
#include "platform/desktop/FileManager.h"
#include "platform/desktop/MessageBox.h"
#include "platform/desktop/PictureLoader.h"
#include "platform/moviefiles/FileTypes.h"
#include "platform/moviefiles/MovieFiles.h"
#include "widgets/FileDrop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The path text of a row whose file is there, and of one whose file is gone.
const QColor PresentColor(0, 0, 0);
const QColor MissingColor(0x99, 0x99, 0x99);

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
}

QTreeWidget &BatchList::List() const
{
    return *window.ListboxB1;
}

void BatchList::ListboxB1_Open()
{
    QTreeWidget &list = List();
    list.setAcceptDrops(true);
    auto *drop = new FileDrop(*list.viewport(), &FileTypes::IsAccepted);
    connect(drop, &FileDrop::DropObject, this, &BatchList::ListboxB1_DropObject);
    list.header()->setSectionsClickable(false);
    list.setSortingEnabled(false);
    for (int column : {BatchColumn::Duration, BatchColumn::Width, BatchColumn::Height})
        list.headerItem()->setTextAlignment(column, Qt::AlignCenter);
}

void BatchList::ListboxB1_DropObject(const QStringList &paths)
{
    for (const QString &path : paths)
        AddMovie(path);
}

bool BatchList::AddMovie(const QString &path)
{
    const std::optional<EditableMovie> movie = OpenListableMovie(path);
    if (!movie)
        return false;
    const QFileInfo file(path);
    const QString name = file.fileName();
    const QSize picture = movie->PictureSize();

    auto *row = new QTreeWidgetItem;
    row->setText(BatchColumn::Icon, QStringLiteral(" "));
    row->setIcon(BatchColumn::Icon, PictureLoader::Resources().Picture(QStringLiteral("qt_icon.png")));
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(BatchColumn::Path, Qt::Unchecked);
    row->setText(BatchColumn::Movie, name.left(name.size() - GetExtension(name).size() - 1));
    row->setText(BatchColumn::Path, file.absoluteFilePath());
    row->setText(BatchColumn::Width, QString::number(picture.width()));
    row->setText(BatchColumn::Height, QString::number(picture.height()));
    row->setText(BatchColumn::Duration, FormatDuration(movie->Duration()));
    for (int column : {BatchColumn::Duration, BatchColumn::Width, BatchColumn::Height})
        row->setTextAlignment(column, Qt::AlignCenter);
    List().addTopLevelItem(row);
    return true;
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

// Marks first, so that a row whose file has gone never counts for the batch button.
void BatchList::TimerB1_Action()
{
    QTreeWidget &list = List();
    const int rows = list.topLevelItemCount();
    bool anyChecked = false;
    for (int index = 0; index < rows; ++index) {
        QTreeWidgetItem &row = *list.topLevelItem(index);
        const QString path = RowPath(row);
        const bool present = !path.isEmpty() && QFileInfo::exists(path);
        row.setForeground(BatchColumn::Path, present ? PresentColor : MissingColor);
        if (!present)
            row.setCheckState(BatchColumn::Path, Qt::Unchecked);
        anyChecked = anyChecked || RowChecked(row);
    }

    const bool rowSelected = rows > 0 && SelectedRow(list) >= 0;
    for (QPushButton *button : {window.ShowButtonB1, window.RemoveButtonB1, window.ClearButtonB1})
        button->setEnabled(rowSelected);
    window.CheckBoxB1->setEnabled(rows > 0);
    const bool presetChosen = window.PopupMenuB1->currentIndex() >= 1;
    window.SaveBevelB1->setEnabled(rows > 0 && presetChosen && anyChecked);
}

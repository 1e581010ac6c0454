/*
 * Selection helpers for pop-up menus and list boxes. They emit the change signal by hand when the
 * row is unchanged, because Qt signals only real changes. The adding and emptying helpers block
 * signals so that no handler runs.
 */
#include "mainwindow/ControlSelection.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QTreeWidget>

bool SelectRow(QComboBox &popup, int row)
{
    if (row < 0 || row >= popup.count())
        return false;
    // setCurrentIndex emits nothing for the current row, so the signal is emitted directly.
    if (popup.currentIndex() == row)
        emit popup.currentIndexChanged(row);
    else
        popup.setCurrentIndex(row);
    return true;
}

namespace {

void SetSelection(QTreeWidget &list, int row)
{
    QItemSelectionModel &selection = *list.selectionModel();
    if (row < 0) {
        selection.clearSelection();
    } else {
        // One selection step, so that the handler runs once, not once for
        // the old row's deselection and again for the new row.
        const QModelIndex index = list.model()->index(row, 0);
        selection.setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

} // namespace

bool SelectRow(QTreeWidget &list, int row)
{
    // Unlike a pop-up menu, a list box accepts -1, which clears the selection.
    if (row < -1 || row >= list.topLevelItemCount())
        return false;
    // Both -1 counts as unchanged, so the handler runs with no row selected.
    if (SelectedRow(list) == row) {
        emit list.itemSelectionChanged();
        return true;
    }
    SetSelection(list, row);
    return true;
}

bool SelectRowWithoutHandler(QTreeWidget &list, int row)
{
    if (row < -1 || row >= list.topLevelItemCount())
        return false;
    {
        const QSignalBlocker blocker(list);
        SetSelection(list, row);
    }
    list.viewport()->update();
    return true;
}

int SelectedRow(const QTreeWidget &list)
{
    const QList<QTreeWidgetItem *> selected = list.selectedItems();
    // Only top-level items count, and the first selected item gives the row.
    return selected.isEmpty() ? -1 : list.indexOfTopLevelItem(selected.first());
}

void AddRows(QComboBox &popup, const QStringList &rows)
{
    const QSignalBlocker blocker(popup);
    // An empty menu reports -1 here, and that value is restored after Qt selects row 0 during
    // addItems.
    const int selected = popup.currentIndex();
    popup.addItems(rows);
    // Qt selects the first row added to an empty menu; code selects rows itself.
    popup.setCurrentIndex(selected);
}

void RemoveAllRows(QComboBox &popup)
{
    const QSignalBlocker blocker(popup);
    popup.clear();
}

void RemoveAllRows(QTreeWidget &list)
{
    const QSignalBlocker blocker(list);
    list.clear();
}

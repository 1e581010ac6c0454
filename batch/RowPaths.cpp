/*
 * Caches the path column of a tree's rows; model changes that could touch rows already read clear
 * kept, so Current rereads every row, and otherwise reads only the rows appended since.
 */
#include "batch/RowPaths.h"

#include <QTreeWidget>

RowPaths::RowPaths(QTreeWidget &list, int pathColumn, QObject *parent)
    : QObject(parent), list(list), column(pathColumn)
{
    const QAbstractItemModel &model = *list.model();
    connect(&model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first) {
        // An insertion at or past the cached count only appends: with 10 paths cached, rows
        // inserted at 10 keep the cache.
        if (first < paths.size())
            Changed();
    });
    connect(&model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &, const QList<int> &roles) {
                // An empty roles list means any role may have changed.
                const bool text = roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole);
                if (text && topLeft.row() < paths.size())
                    Changed();
            });
    connect(&model, &QAbstractItemModel::rowsRemoved, this, &RowPaths::Changed);
    connect(&model, &QAbstractItemModel::rowsMoved, this, &RowPaths::Changed);
    connect(&model, &QAbstractItemModel::modelReset, this, &RowPaths::Changed);
    connect(&model, &QAbstractItemModel::layoutChanged, this, &RowPaths::Changed);
}

void RowPaths::Changed()
{
    kept = false;
}

const QStringList &RowPaths::Current()
{
    if (!kept)
        paths.clear();
    const int rows = list.topLevelItemCount();
    paths.reserve(rows);
    for (int index = int(paths.size()); index < rows; ++index)
        paths.append(list.topLevelItem(index)->text(column));
    kept = true;
    return paths;
}

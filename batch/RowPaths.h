#pragma once

#include <QObject>
#include <QStringList>

class QTreeWidget;

// Every row's path of a list, in row order, kept from one look to the next
// so that a tick need not read thousands of rows again: the list's changes
// say what to read. Nothing when nothing changed, the new rows when rows were
// added at the end, every row after any other change (rows removed or
// moved, a path changed, the list emptied).
class RowPaths : public QObject
{
    Q_OBJECT

public:
    RowPaths(QTreeWidget &list, int pathColumn, QObject *parent = nullptr);

    // Reads what changed since the last call; the paths of the rows now.
    const QStringList &Current();
    // Whether the rows that Current last gave are still the list's first
    // rows, in order, with those paths.
    bool Kept() const { return kept; }

private:
    void Changed();

    QTreeWidget &list;
    int column;
    QStringList paths;
    bool kept = false;
};

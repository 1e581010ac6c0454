#pragma once

#include <QStringList>

class QComboBox;
class QTreeWidget;

// Code that selects a row runs the control's change handler once, exactly as
// a user's choice does, even when that row was already selected; emptying a
// control runs none. A pop-up menu's change handler is bound to
// QComboBox::currentIndexChanged, a list box's to
// QTreeWidget::itemSelectionChanged.

// Selects a row of a pop-up menu. A row that does not exist is left alone
// and runs nothing; the result tells whether the row existed.
bool SelectRow(QComboBox &popup, int row);

// Selects a row of a list box; -1 selects no row. As above for other rows.
bool SelectRow(QTreeWidget &list, int row);

// Moves a list box's selection back where it belongs without running the
// change handler: for code that undoes a change the handler could not carry.
bool SelectRowWithoutHandler(QTreeWidget &list, int row);

// The selected row of a list box, -1 when none is.
int SelectedRow(const QTreeWidget &list);

// Adds rows to a pop-up menu without running the change handler. A menu that
// had no rows still has none selected afterwards.
void AddRows(QComboBox &popup, const QStringList &rows);

// Removes every row without running the change handler.
void RemoveAllRows(QComboBox &popup);
void RemoveAllRows(QTreeWidget &list);

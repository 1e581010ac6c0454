#pragma once

#include <QString>
#include <QTextStream>

class Window1;

// Prints what the batch list costs at 1,000 and 10,000 rows beside a bare
// QTreeWidget given the same rows, both sides taking turns in each round:
// the time from a drop to its last row listed (with the files' checks alone
// beside it, and the longest the event loop waited meanwhile), and the event
// loop's time for one tick of the list's timer (the bare list looks for each
// row's file and marks it in the tick itself). The rows are links to
// `movie`, made in `folder`. False when they cannot be made or listed.
bool PrintBatchListing(Window1 &window, const QString &folder, const QString &movie, QTextStream &out);

// Prints the longest the event loop stands still while 10,000 movies dropped
// on the batch list are listed, from the drag's entering to its last row,
// beside the least the drop's event must do: turning the drag's 10,000 file
// addresses into paths. The drag hands its files over as a drag from another
// program does, as the text of its address list. The files are links to
// `movie`, made in `folder`. False when they cannot be made or listed.
bool PrintDropStall(Window1 &window, const QString &folder, const QString &movie, QTextStream &out);

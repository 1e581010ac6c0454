#pragma once

#include <QString>
#include <QTextStream>

class Window1;

// Prints the longest the event loop stands still while 10,000 movies dropped
// on the batch list are listed, from the drag's entering to its last row,
// beside the least the drop's event must do: turning the drag's 10,000 file
// addresses into paths. The drag hands its files over as a drag from another
// program does, as the text of its address list. The files are links to
// `movie`, made in `folder`. False when they cannot be made or listed.
bool PrintDropStall(Window1 &window, const QString &folder, const QString &movie, QTextStream &out);

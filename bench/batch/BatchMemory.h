#pragma once

#include <QString>
#include <QTextStream>

class Window1;

// Prints the peak resident size of this process over a batch run of 10 and
// of 100 two-hour movies, made in `folder`, stamped through the window's
// batch button. A run that keeps each movie's header until it ends grows with
// the batch; one that releases them stays flat. False when the movies cannot
// be made.
bool PrintBatchMemory(Window1 &window, const QString &folder, QTextStream &out);

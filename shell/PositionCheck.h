#pragma once

#include <QString>

// Whether a position field's text is a whole number of pixels from minimum to
// maximum, both included. A "." or "," is refused first; blanks around the
// digits and a sign are accepted.
bool IsValidEdge(const QString &text, qint64 minimum, qint64 maximum);

#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

// The least top edge that the position check accepts for the main window.
constexpr int LeastTopEdge = 99;

// Whether a position field's text is a whole number of pixels from minimum to
// maximum, both included. A "." or "," is refused first; blanks around the
// digits and a sign are accepted.
bool IsValidEdge(const QString &text, qint64 minimum, qint64 maximum);

// Whether the two position fields hold a place for the main window on a
// screen with this available area: the left edge from 0 to the area's width
// and the top edge from LeastTopEdge to its height, or else exactly the
// default place, which a screen too small for the window at LeastTopEdge
// cannot give within those bounds and which must still let the user leave.
bool IsValidPosition(const QString &left, const QString &top, const QRect &available,
                     const std::optional<QPoint> &defaultPlace);

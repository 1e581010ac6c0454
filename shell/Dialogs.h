#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

class QMainWindow;
class QWidget;

// Sets up a dialog window (see widgets/WindowBuilder.h for its controls): a
// movable modal window with a close box and a minimise box and a content
// area of the given size, titled with the application's title followed by
// the suffix, showing the shared menus
// with the secondary windows' rule (the eleven items disabled while it is in
// front). It is placed over its owner, by default the main window: its top
// edge 56 pixels above the owner's, centred on it horizontally; or with its
// top left corner at the given offset from the owner's. It is discarded when
// closed. Returns the content area to build the controls into.
QWidget &SetUpDialog(QMainWindow &dialog, QSize contentSize, const QString &titleSuffix,
                     const QWidget *owner = nullptr, std::optional<QPoint> offset = std::nullopt);

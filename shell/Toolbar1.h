#pragma once

#include <QString>
#include <QToolBar>

class QAction;

// The main window's toolbar: "Preferences" at the left, "Edit tracks" at the
// right and a flexible space between them. A click reports the clicked item's
// name through Action.
class Toolbar1 : public QToolBar
{
    Q_OBJECT

public:
    explicit Toolbar1(QWidget *parent = nullptr);

    QAction *ToolItemPreferences = nullptr;
    QAction *ToolItem1 = nullptr; // the flexible space
    QAction *ToolItemTracks = nullptr;

signals:
    void Action(const QString &itemName);

private:
    QAction *AddButton(const QString &name, const QString &caption, const QString &helpText,
                       const QString &iconFile);
};

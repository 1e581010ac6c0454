#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The program's one menu bar: the File, Edit and Help menus and their items,
// each known by its name. Every window shows the same menus and items in a
// menu bar of its own (CreateBarFor), so a command or a shortcut is the same
// item whichever window is in front.
//
// At every refresh each item falls back to its auto-enable flag, then the
// menu-enabling handler of one window sets the items it names: while a menu
// is open, the window whose menu bar opened it; otherwise, when the active
// window changes, the active window. While no window of the program is
// active the items keep their states.
class MenuBar1 : public QObject
{
    Q_OBJECT

public:
    using EnableMenuItems = std::function<void(MenuBar1 &)>;

    // The shared instance, built on first use (once the application object
    // exists) and kept for the whole run.
    static MenuBar1 &Shared();

    // A new menu bar for one window showing the shared menus, owned by it.
    QMenuBar *CreateBarFor(QWidget *window);

    // Menus and items by name; nullptr for an unknown name.
    QMenu *Menu(const QString &name) const;
    QAction *Item(const QString &name) const;
    const QList<QMenu *> &Menus() const { return menus; }
    bool AutoEnable(const QAction *item) const;

    // Runs the handler whenever the named item is chosen, while context lives.
    void Bind(const QString &itemName, QObject *context, std::function<void()> handler);

    // The menu-enabling handler of a window, run while it is frontmost.
    void SetEnableMenuItems(QWidget *window, EnableMenuItems handler);

    // Applies the active window's rule.
    void Refresh();

private:
    void RefreshFor(const QWidget *front);
    QWidget *OpeningWindow(const QMenu &menu);

    MenuBar1();

    // Builders of the three menus, run once in this order.
    void Constructor();
    void Untitled1();
    void Untitled2();
    void Untitled3();

    enum class Role { Ordinary, ApplicationMenu, Preferences, Quit };
    struct ItemEntry
    {
        const char *name;
        const char *caption;
        const char *shortcut;
        bool autoEnable;
        Role role;
    };
    void AddMenu(const char *name, const char *caption, bool autoEnable, std::initializer_list<ItemEntry> items);

    QList<QMenu *> menus;
    QHash<QString, QMenu *> menusByName;
    QHash<QString, QAction *> itemsByName;
    QHash<const QAction *, bool> autoEnable;
    QHash<QWidget *, EnableMenuItems> enableHandlers;
    QList<QPointer<QMenuBar>> bars;
    // The window whose menu is open, while one is.
    QPointer<QWidget> openMenuWindow;
};

#include "shell/MenuBar1.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <QWindow>

MenuBar1 &MenuBar1::Shared()
{
    // Never deleted: the menus must outlive every window, up to the exit.
    static MenuBar1 *shared = new MenuBar1;
    return *shared;
}

MenuBar1::MenuBar1()
{
    Constructor();
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &MenuBar1::Refresh);
}

void MenuBar1::Constructor()
{
    Untitled1();
    Untitled2();
    Untitled3();
}

void MenuBar1::Untitled1()
{
    AddMenu("FileMenu", "&File", false, {
        {"FileNew", "New", "Ctrl+N", true, Role::Ordinary},
        {"FileClose", "Close", "Ctrl+W", true, Role::Ordinary},
        {"UntitledSeparator0", "-", "", true, Role::Ordinary},
        {"FileSave", "Save", "Ctrl+S", false, Role::Ordinary},
        {"FileSaveAs", "Save As...", "Ctrl+Shift+S", true, Role::Ordinary},
        {"UntitledSeparator1", "-", "", true, Role::Ordinary},
        {"FileExport", "Export...", "", true, Role::Ordinary},
        {"UntitledSeparator", "-", "", true, Role::Ordinary},
        {"FileQuit", "Quit", "Ctrl+Q", true, Role::Quit},
    });
}

void MenuBar1::Untitled2()
{
    AddMenu("EditMenu", "&Edit", false, {
        {"EditUndo", "Undo", "Ctrl+Z", false, Role::Ordinary},
        {"EditRedo", "Redo", "Ctrl+Shift+Z", false, Role::Ordinary},
        {"UntitledMenu0", "-", "", false, Role::Ordinary},
        {"EditCut", "Cut", "Ctrl+X", false, Role::Ordinary},
        {"EditCopy", "Copy", "Ctrl+C", false, Role::Ordinary},
        {"EditPaste", "Paste", "Ctrl+V", false, Role::Ordinary},
        {"EditClear", "Clear", "", false, Role::Ordinary},
        {"EditSelectAll", "Select All", "Ctrl+A", true, Role::Ordinary},
    });
}

void MenuBar1::Untitled3()
{
    AddMenu("HelpMenu", "Help", true, {
        {"HelpAbout", "About Tambrelix", "", true, Role::ApplicationMenu},
        {"HelpCheckUpdate", "Check Update", "", true, Role::ApplicationMenu},
        {"HelpDownload", "Download", "", true, Role::ApplicationMenu},
        {"Separator1", "-", "", true, Role::ApplicationMenu},
        {"HelpPrefs", "Preferences...", "Ctrl+,", true, Role::Preferences},
        {"HelpGuide", "User's Guide", "", true, Role::Ordinary},
        {"HelpSupport", "Support", "", true, Role::Ordinary},
    });
}

void MenuBar1::AddMenu(const char *name, const char *caption, bool menuAutoEnable,
                       std::initializer_list<ItemEntry> items)
{
    auto *menu = new QMenu(QString::fromUtf8(caption));
    menu->setObjectName(QString::fromUtf8(name));
    menu->menuAction()->setObjectName(menu->objectName());
    autoEnable.insert(menu->menuAction(), menuAutoEnable);
    menus.append(menu);
    menusByName.insert(menu->objectName(), menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        openMenuWindow = OpeningWindow(*menu);
        RefreshFor(openMenuWindow);
    });
    connect(menu, &QMenu::aboutToHide, this, [this] { openMenuWindow = nullptr; });

    for (const ItemEntry &entry : items) {
        auto *item = new QAction(menu);
        const QString caption = QString::fromUtf8(entry.caption);
        if (caption == QLatin1String("-"))
            item->setSeparator(true);
        else
            item->setText(caption);
        item->setObjectName(QString::fromUtf8(entry.name));
        item->setShortcut(QKeySequence(QString::fromUtf8(entry.shortcut)));
        switch (entry.role) {
        case Role::Ordinary: item->setMenuRole(QAction::NoRole); break;
        case Role::ApplicationMenu: item->setMenuRole(QAction::ApplicationSpecificRole); break;
        case Role::Preferences: item->setMenuRole(QAction::PreferencesRole); break;
        case Role::Quit: item->setMenuRole(QAction::QuitRole); break;
        }
        item->setEnabled(entry.autoEnable);
        autoEnable.insert(item, entry.autoEnable);
        itemsByName.insert(item->objectName(), item);
        menu->addAction(item);
    }
}

QMenuBar *MenuBar1::CreateBarFor(QWidget *window)
{
    auto *bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("MenuBar1"));
    bars.append(bar);
    for (QMenu *menu : menus)
        bar->addMenu(menu);
    return bar;
}

QMenu *MenuBar1::Menu(const QString &name) const
{
    return menusByName.value(name);
}

QAction *MenuBar1::Item(const QString &name) const
{
    return itemsByName.value(name);
}

bool MenuBar1::AutoEnable(const QAction *item) const
{
    return autoEnable.value(item);
}

void MenuBar1::Bind(const QString &itemName, QObject *context, std::function<void()> handler)
{
    if (QAction *item = Item(itemName))
        connect(item, &QAction::triggered, context, std::move(handler));
}

void MenuBar1::SetEnableMenuItems(QWidget *window, EnableMenuItems handler)
{
    if (!enableHandlers.contains(window))
        connect(window, &QObject::destroyed, this, [this, window] { enableHandlers.remove(window); });
    enableHandlers.insert(window, std::move(handler));
    Refresh();
}

// The bar that opens a menu holds its title as its active item; a menu
// opened by no bar belongs to the active window.
QWidget *MenuBar1::OpeningWindow(const QMenu &menu)
{
    bars.removeAll(nullptr);
    for (const QPointer<QMenuBar> &bar : std::as_const(bars)) {
        if (bar->activeAction() == menu.menuAction())
            return bar->window();
    }
    return QApplication::activeWindow();
}

void MenuBar1::Refresh()
{
    // While a menu is open, the rule of the window whose bar opened it holds
    // whichever window the focus moves to: the menu itself takes it, and a
    // window clicked while another program was in front (after a drop from
    // it) is activated only after its menu has opened.
    if (openMenuWindow != nullptr) {
        RefreshFor(openMenuWindow);
        return;
    }
    // With another program in front no item of ours can be chosen; the
    // items are set again when one of our windows is activated.
    if (QWidget *front = QApplication::activeWindow())
        RefreshFor(front);
}

void MenuBar1::RefreshFor(const QWidget *front)
{
    for (QAction *item : std::as_const(itemsByName))
        item->setEnabled(autoEnable.value(item));

    if (front != nullptr) {
        const auto handler = enableHandlers.constFind(const_cast<QWidget *>(front));
        if (handler != enableHandlers.constEnd())
            (*handler)(*this);
    }

    // A menu stays usable while any of its items is, whatever its own flag.
    for (QMenu *menu : std::as_const(menus)) {
        bool anyEnabled = false;
        for (const QAction *item : menu->actions())
            anyEnabled = anyEnabled || (!item->isSeparator() && item->isEnabled());
        menu->menuAction()->setEnabled(autoEnable.value(menu->menuAction()) || anyEnabled);
    }
}

/*
 * Attaches the shared menus to a secondary window and registers the rule that disables eleven
 * items while it is in front.
 */
#include "shell/SecondaryWindowMenus.h"

#include "shell/MenuBar1.h"

#include <QAction>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>

void SecondaryWindowEnableMenuItems(MenuBar1 &bar)
{
    static const char *const disabled[] = {
        "HelpAbout", "HelpCheckUpdate", "HelpDownload", "HelpGuide", "HelpSupport", "FileNew",
        "FileClose", "FileSave", "FileSaveAs", "FileExport", "FileQuit",
    };
    // Each name must be an item that MenuBar1 builds, since Item returns nullptr for any other
    // name.
    for (const char *name : disabled)
        bar.Item(QString::fromLatin1(name))->setEnabled(false);
}

void UseSecondaryWindowMenus(QWidget &window)
{
    MenuBar1 &bar = MenuBar1::Shared();
    QMenuBar *menuBar = bar.CreateBarFor(&window);
    // Otherwise the window's layout places the bar, so the layout must be set before this call.
    if (auto *mainWindow = qobject_cast<QMainWindow *>(&window))
        mainWindow->setMenuBar(menuBar);
    else if (QLayout *layout = window.layout())
        layout->setMenuBar(menuBar);
    bar.SetEnableMenuItems(&window, SecondaryWindowEnableMenuItems);
}

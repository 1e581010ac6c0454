// The main window's menu commands and its rule for enabling the menu items.

#include "mainwindow/Window1.h"

#include "mainwindow/ControlSelection.h"
#include "mainwindow/HelpPages.h"
#include "widgets/TabPanel.h"
#include "platform/desktop/BrowserOpener.h"
#include "shell/AboutWindow.h"
#include "shell/App.h"
#include "shell/MenuBar1.h"

#include <QAction>
#include <QPushButton>
#include <QTreeWidget>

// Each command name is bound to one member of this window; a name not listed here gets no handler
// from this window.
void Window1::AddMenuHandlers()
{
    MenuBar1 &bar = MenuBar1::Shared();
    const std::pair<const char *, void (Window1::*)()> commands[] = {
        {"FileQuit", &Window1::_FileQuit_Action},
        {"HelpAbout", &Window1::_HelpAbout_Action},
        {"HelpGuide", &Window1::_HelpGuide_Action},
        {"HelpSupport", &Window1::_HelpSupport_Action},
        {"HelpDownload", &Window1::_HelpDownload_Action},
        {"HelpCheckUpdate", &Window1::_HelpCheckUpdate_Action},
        {"HelpPrefs", &Window1::_HelpPrefs_Action},
    };
    for (const auto &[name, handler] : commands)
        bar.Bind(QString::fromLatin1(name), this, [this, handler = handler] { (this->*handler)(); });
    // The bar calls this rule with itself whenever it asks; the rule reads the window's current
    // tab and batch list.
    bar.SetEnableMenuItems(this, [this](MenuBar1 &items) { Event_EnableMenuItems(items); });
}

// Items not named here keep their state, and the File items other than Export stay disabled
// whatever the window shows.
void Window1::Event_EnableMenuItems(MenuBar1 &bar) const
{
    auto set = [&bar](const char *name, bool enabled) { bar.Item(QString::fromLatin1(name))->setEnabled(enabled); };
    set("HelpAbout", true);
    set("HelpCheckUpdate", false);
    set("HelpDownload", false);
    set("HelpGuide", true);
    set("HelpSupport", true);
    set("FileNew", false);
    set("FileClose", false);
    set("FileSave", false);
    set("FileSaveAs", false);

    // A movie can be exported only from "Save/Export", with a row of the
    // batch list selected.
    const QTreeWidget &batch = *ListboxB1;
    set("FileExport", batch.topLevelItemCount() > 0 && SelectedRow(batch) >= 0
                          && TabPanel1->Value() == 1);
}

void Window1::_HelpAbout_Action()
{
    // The About window takes the app title.
    AboutWindow::Show(*this, TheApp().AppTitle);
}

void Window1::_HelpGuide_Action()
{
    InstalledBrowserOpener().OpenUrl(UsersGuidePage());
}

void Window1::_HelpSupport_Action()
{
    InstalledBrowserOpener().OpenUrl(SupportPage());
}

// The item is never enabled; it hands the browser an empty address.
void Window1::_HelpDownload_Action()
{
    InstalledBrowserOpener().OpenUrl(QUrl());
}

void Window1::_HelpCheckUpdate_Action()
{
    // Sends the same update request that Event_Open sends when the leading number of MyText03 is
    // 1, although this item is never enabled.
    StartUpdateCheck();
}

void Window1::_HelpPrefs_Action()
{
    // Goes through the same button as the toolbar's Preferences item, so both open Preferences the
    // same way.
    PrefButton1->click();
}

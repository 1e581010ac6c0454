/*
 * Tests `MenuBar1`, one shared set of File, Edit and Help menus whose actions every window's bar
 * shows. Each window may register an enable rule with `SetEnableMenuItems` and commands with
 * `Bind`. The tests show which rule decides item states: the active window's rule, the
 * secondary-window rule, or the `AutoEnable` defaults when a window has none. They also show the
 * rule being applied on activation and when a menu opens, and shortcuts following the resulting
 * states. `bar` is the single shared instance, so each test builds its own windows and activates
 * one before checking states.
 */
#include "shell/MenuBar1.h"
#include "shell/SecondaryWindowMenus.h"

#include <QAction>
#include <QDialog>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

// Dereferences the item without a check, so `name` must be one of the table's items.
bool IsEnabled(const char *name)
{
    return MenuBar1::Shared().Item(QString::fromLatin1(name))->isEnabled();
}

} // namespace

class TestMenuBar1 : public QObject
{
    Q_OBJECT

    MenuBar1 &bar = MenuBar1::Shared();

    // Shows a window and waits until it is the active one.
    static void Activate(QWidget &window)
    {
        window.show();
        window.raise();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

private slots:
    // `Menus()` yields File, Edit and Help in that order. Only Help's title has `AutoEnable` set.
    void barHoldsFileEditHelpForEveryWindow()
    {
        QStringList names, captions;
        QList<bool> flags;
        for (QMenu *menu : bar.Menus()) {
            names << menu->objectName();
            captions << menu->title();
            flags << bar.AutoEnable(menu->menuAction());
        }
        QCOMPARE(names, QStringList({"FileMenu", "EditMenu", "HelpMenu"}));
        QCOMPARE(captions, QStringList({"&File", "&Edit", "Help"}));
        QCOMPARE(flags, QList<bool>({false, false, true}));

        // Two windows show the very same menus, so an item is one object.
        QMainWindow first, second;
        QMenuBar *firstBar = bar.CreateBarFor(&first);
        QMenuBar *secondBar = bar.CreateBarFor(&second);
        // Equal action lists mean both bars hold the very same `QAction` pointers.
        QCOMPARE(firstBar->actions(), secondBar->actions());
        QCOMPARE(firstBar->actions().size(), 3);
        QCOMPARE(firstBar->actions().at(2), bar.Menu("HelpMenu")->menuAction());
    }

    // Each row tag is an item's object name. `position` is its index in its menu's action list,
    // and "-" marks a separator. The role is a `QAction::MenuRole`, which on macOS lets Qt move
    // Quit, Preferences and application-specific items into the application menu.
    void menuTree_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<bool>("autoEnable");
        QTest::addColumn<int>("role");

        // Roles are stored as `int` because the data column is declared as `int`.
        const int plain = QAction::NoRole, appMenu = QAction::ApplicationSpecificRole;
        const auto row = [](const char *name, const char *menu, int position, const char *caption,
                            const char *shortcut, bool autoEnable, int role) {
            QTest::newRow(name) << menu << position << caption << shortcut << autoEnable << role;
        };
        row("FileNew", "FileMenu", 0, "New", "Ctrl+N", true, plain);
        row("FileClose", "FileMenu", 1, "Close", "Ctrl+W", true, plain);
        row("UntitledSeparator0", "FileMenu", 2, "-", "", true, plain);
        row("FileSave", "FileMenu", 3, "Save", "Ctrl+S", false, plain);
        row("FileSaveAs", "FileMenu", 4, "Save As...", "Ctrl+Shift+S", true, plain);
        row("UntitledSeparator1", "FileMenu", 5, "-", "", true, plain);
        row("FileExport", "FileMenu", 6, "Export...", "", true, plain);
        row("UntitledSeparator", "FileMenu", 7, "-", "", true, plain);
        row("FileQuit", "FileMenu", 8, "Quit", "Ctrl+Q", true, QAction::QuitRole);
        row("EditUndo", "EditMenu", 0, "Undo", "Ctrl+Z", false, plain);
        row("EditRedo", "EditMenu", 1, "Redo", "Ctrl+Shift+Z", false, plain);
        row("UntitledMenu0", "EditMenu", 2, "-", "", false, plain);
        row("EditCut", "EditMenu", 3, "Cut", "Ctrl+X", false, plain);
        row("EditCopy", "EditMenu", 4, "Copy", "Ctrl+C", false, plain);
        row("EditPaste", "EditMenu", 5, "Paste", "Ctrl+V", false, plain);
        row("EditClear", "EditMenu", 6, "Clear", "", false, plain);
        row("EditSelectAll", "EditMenu", 7, "Select All", "Ctrl+A", true, plain);
        row("HelpAbout", "HelpMenu", 0, "About Tambrelix", "", true, appMenu);
        row("HelpCheckUpdate", "HelpMenu", 1, "Check Update", "", true, appMenu);
        row("HelpDownload", "HelpMenu", 2, "Download", "", true, appMenu);
        row("Separator1", "HelpMenu", 3, "-", "", true, appMenu);
        row("HelpPrefs", "HelpMenu", 4, "Preferences...", "Ctrl+,", true, QAction::PreferencesRole);
        row("HelpGuide", "HelpMenu", 5, "User's Guide", "", true, plain);
        row("HelpSupport", "HelpMenu", 6, "Support", "", true, plain);
    }

    void menuTree()
    {
        QFETCH(QString, menu);
        QFETCH(int, position);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(bool, autoEnable);
        QFETCH(int, role);

        // `currentDataTag()` is the row name, so the item is found by its object name.
        QAction *item = bar.Item(QTest::currentDataTag());
        QVERIFY(item);
        const QList<QAction *> items = bar.Menu(menu)->actions();
        QCOMPARE(items.indexOf(item), position);
        // Separators have no text, so they are compared as "-".
        QCOMPARE(item->isSeparator() ? QString("-") : item->text(), caption);
        // An empty shortcut string gives an empty `QKeySequence`, matching items without a
        // shortcut.
        QCOMPARE(item->shortcut(), QKeySequence(shortcut));
        QCOMPARE(bar.AutoEnable(item), autoEnable);
        QCOMPARE(int(item->menuRole()), role);
    }

    // The counts 9, 8 and 7 equal the table's rows per menu, so no other actions were added. An
    // unknown name makes `Item` return null.
    void menusHoldOnlyTheirTableItems()
    {
        QCOMPARE(bar.Menu("FileMenu")->actions().size(), 9);
        QCOMPARE(bar.Menu("EditMenu")->actions().size(), 8);
        QCOMPARE(bar.Menu("HelpMenu")->actions().size(), 7);
        QVERIFY(!bar.Item("TrackRA"));
    }

    // The main window enables everything it may, so that what a secondary
    // window shows comes from its own rule and not from what was left behind.
    void secondaryWindowDisablesTheElevenItems()
    {
        // The rule turns on items whose defaults are off, such as `FileSave`, so the secondary
        // window's disabled states cannot come from defaults.
        QMainWindow main;
        main.setMenuBar(bar.CreateBarFor(&main));
        bar.SetEnableMenuItems(&main, [](MenuBar1 &items) {
            for (const char *name : {"HelpAbout", "HelpGuide", "HelpSupport", "FileExport", "FileSave"})
                items.Item(name)->setEnabled(true);
        });
        // The counters show whether a bound command actually ran when its shortcut was pressed.
        int quits = 0, prefs = 0;
        bar.Bind("FileQuit", &main, [&] { ++quits; });
        bar.Bind("HelpPrefs", &main, [&] { ++prefs; });

        Activate(main);
        QVERIFY(IsEnabled("FileExport"));
        QVERIFY(IsEnabled("FileQuit"));

        QMainWindow secondary;
        // Gives `secondary` a bar of the three shared menus together with the secondary-window
        // rule.
        UseSecondaryWindowMenus(secondary);
        QCOMPARE(secondary.menuBar()->actions().size(), 3);
        Activate(secondary);

        QStringList enabled;
        for (QMenu *menu : bar.Menus())
            for (QAction *item : menu->actions())
                if (!item->isSeparator() && item->isEnabled())
                    enabled << item->objectName();
        // Of all non-separator items, only Select All and Preferences remain enabled.
        QCOMPARE(enabled, QStringList({"EditSelectAll", "HelpPrefs"}));
        // File's title is disabled here, where none of its items is enabled, while Edit and Help,
        // each with one enabled item, stay enabled.
        QVERIFY(!bar.Menu("FileMenu")->menuAction()->isEnabled());
        QVERIFY(bar.Menu("EditMenu")->menuAction()->isEnabled());
        QVERIFY(bar.Menu("HelpMenu")->menuAction()->isEnabled());

        // Shortcuts obey the same states: Ctrl+Q does nothing, Ctrl+, works.
        QTest::keyClick(&secondary, Qt::Key_Q, Qt::ControlModifier);
        QTest::keyClick(&secondary, Qt::Key_Comma, Qt::ControlModifier);
        QCOMPARE(quits, 0);
        QCOMPARE(prefs, 1);

        // Back in front, the main window's rule holds again.
        Activate(main);
        QVERIFY(IsEnabled("FileExport"));
        QVERIFY(bar.Menu("FileMenu")->menuAction()->isEnabled());
        // With the main window active again, Quit is enabled and Ctrl+Q reaches its bound command.
        QTest::keyClick(&main, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(quits, 1);
    }

    void dialogWithLayoutShowsTheBarOnTop()
    {
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLineEdit);
        // For a dialog with a layout, the bar is set as the layout's menu bar, which `QLayout`
        // places above every item. The geometry check verifies this.
        UseSecondaryWindowMenus(dialog);
        auto *menuBar = qobject_cast<QMenuBar *>(layout->menuBar());
        QVERIFY(menuBar);
        QCOMPARE(menuBar->actions().size(), 3);
        Activate(dialog);
        QVERIFY(!IsEnabled("FileQuit"));
        QVERIFY(menuBar->geometry().bottom() < layout->itemAt(0)->geometry().top());
    }

    // The Edit items carry the usual shortcuts but no commands: a focused
    // text field must still get those keys.
    void textFieldsKeepTheirEditingKeys()
    {
        QMainWindow secondary;
        auto *field = new QLineEdit("watermark");
        secondary.setCentralWidget(field);
        UseSecondaryWindowMenus(secondary);
        Activate(secondary);
        // Focus must be in the field so the editing keys go to it.
        field->setFocus();
        QVERIFY(IsEnabled("EditSelectAll"));

        // Select All, Cut and Paste work through the field's own key handling, and the cut text
        // comes back from the clipboard. The shared Edit items do not take the keys away.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(field->selectedText(), QString("watermark"));
        QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(field->text(), QString());
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), QString("watermark"));
    }

    void openingAMenuRefreshesTheItems()
    {
        QMainWindow main;
        main.setMenuBar(bar.CreateBarFor(&main));
        bool canExport = false;
        // The rule reads `canExport` each time it runs, so changing the flag alone does not change
        // the item.
        bar.SetEnableMenuItems(&main, [&](MenuBar1 &items) { items.Item("FileExport")->setEnabled(canExport); });
        Activate(main);
        QVERIFY(!IsEnabled("FileExport"));

        canExport = true;
        QMenu *file = bar.Menu("FileMenu");
        // Opening the menu runs the rule again and picks up the new value.
        file->popup(QPoint(0, 0));
        QVERIFY(IsEnabled("FileExport"));
        // Hidden so that no popup is left open for the next test.
        file->hide();
    }

    // A menu opened from a window's menu bar follows that window's rule,
    // whichever window is active, or when none is.
    void openingFromABarFollowsThatBarsWindow()
    {
        QMainWindow main;
        QMenuBar *mainBar = bar.CreateBarFor(&main);
        main.setMenuBar(mainBar);
        bar.SetEnableMenuItems(&main, [](MenuBar1 &items) {
            for (const char *name : {"FileNew", "FileClose", "FileSaveAs", "FileExport"})
                items.Item(name)->setEnabled(false);
        });
        // `main` is shown but not activated. `other` has no rule, so its defaults enable New and
        // Export.
        main.show();
        QMainWindow other;
        other.setMenuBar(bar.CreateBarFor(&other));
        Activate(other);
        QVERIFY(IsEnabled("FileNew") && IsEnabled("FileExport"));

        // Opens File from `main`'s bar while `other` is active, so `main`'s rule disables the four
        // items.
        mainBar->setActiveAction(bar.Menu("FileMenu")->menuAction());
        QVERIFY(bar.Menu("FileMenu")->isVisible());
        for (const char *name : {"FileNew", "FileClose", "FileSaveAs", "FileExport"})
            QVERIFY2(!IsEnabled(name), name);
        // Quit is not in this rule's list, so it keeps its enabled state.
        QVERIFY(IsEnabled("FileQuit"));
        bar.Menu("FileMenu")->hide();
    }

    // A window clicked while another window or program was in front is
    // activated only after the click has opened its menu (the menu bar of a
    // window that a file was just dropped on, say): the open menu keeps that
    // window's rule through the activation.
    void activationWhileItsMenuIsOpen()
    {
        QMainWindow main;
        QMenuBar *mainBar = bar.CreateBarFor(&main);
        main.setMenuBar(mainBar);
        bar.SetEnableMenuItems(&main, [](MenuBar1 &items) {
            for (const char *name : {"FileNew", "FileClose", "FileSaveAs", "FileExport", "FileQuit"})
                items.Item(name)->setEnabled(false);
        });
        main.show();
        QMainWindow other;
        other.setMenuBar(bar.CreateBarFor(&other));
        Activate(other);

        mainBar->setActiveAction(bar.Menu("FileMenu")->menuAction());
        QVERIFY(bar.Menu("FileMenu")->isVisible());
        // Activating `main` while its menu is open must leave the open menu under `main`'s rule.
        main.activateWindow();
        // Activation is asynchronous, so the test polls until `main` holds the focus.
        QTRY_COMPARE(QGuiApplication::focusWindow(), main.windowHandle());
        for (const char *name : {"FileNew", "FileClose", "FileSaveAs", "FileExport", "FileQuit"})
            QVERIFY2(!IsEnabled(name), name);
        bar.Menu("FileMenu")->hide();

        // Closed, the menus follow the active window again.
        Activate(other);
        QVERIFY(IsEnabled("FileNew") && IsEnabled("FileQuit"));
    }

    // A window that registered no rule gets each item's `AutoEnable` flag as its enabled state.
    void windowWithoutHandlerGetsTheDefaults()
    {
        QMainWindow plain;
        plain.setMenuBar(bar.CreateBarFor(&plain));
        Activate(plain);
        for (QMenu *menu : bar.Menus())
            for (QAction *item : menu->actions())
                QCOMPARE(item->isEnabled(), bar.AutoEnable(item));
    }
};

QTEST_MAIN(TestMenuBar1)
#include "tst_MenuBar1.moc"

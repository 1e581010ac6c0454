/*
 * Tests `SetUpDialog`, which turns a `QMainWindow` into an application-modal dialog with a given
 * content size, the app title plus a suffix, close and minimize buttons only, and a position
 * relative to an owner. `init` puts the main window's content at (301, 200) before each test so
 * the expected positions can be worked out.
 */
#include "tests/shell/ShellFixture.h"

#include "platform/desktop/WindowPosition.h"
#include "shell/Dialogs.h"
#include "shell/MenuBar1.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>

// The frame of the dialogs over the main window.
class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Positions are of the content, not the frame, matching what `ContentPosition` measures.
        MoveContentTo(ShellFixture::MainWindow(), 301, 200);
    }

    void aModalDialogTitledAndPlacedAboveTheMainWindow()
    {
        ShellFixture fixture;
        TheApp().AppTitle = "Tambrelix";
        QPointer<QMainWindow> dialog = new QMainWindow;
        // The `QPointer` lets the end of the test see the dialog deleted after `close`.
        QWidget &content = SetUpDialog(*dialog, {400, 300}, ": Editing tracks");
        QCOMPARE(content.size(), QSize(400, 300));
        QCOMPARE(dialog->windowTitle(), "Tambrelix: Editing tracks");
        QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
        QVERIFY(dialog->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(dialog->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(dialog->windowFlags() & Qt::WindowMaximizeButtonHint));
        // (760 - 400) / 2 = 180 to the right of the main window, 56 above it.
        QCOMPARE(ContentPosition(*dialog), QPoint(301 + 180, 200 - 56));

        dialog->show();
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // The dialog's bar shows the three shared menus.
        QCOMPARE(dialog->menuBar()->actions().size(), 3);
        MenuBar1 &menus = MenuBar1::Shared();
        // `Refresh` applies the rules for the active window. With a modal dialog in front, only
        // Preferences stays enabled among these items.
        menus.Refresh();
        for (const char *item : {"HelpAbout", "HelpCheckUpdate", "HelpDownload", "HelpGuide", "HelpSupport",
                                 "FileNew", "FileClose", "FileSave", "FileSaveAs", "FileExport", "FileQuit"})
            QVERIFY2(!menus.Item(item)->isEnabled(), item);
        QVERIFY(menus.Item("HelpPrefs")->isEnabled());

        dialog->close();
        QTRY_VERIFY(dialog.isNull()); // discarded when closed
    }

    void anOffsetFromAnotherOwner()
    {
        ShellFixture fixture;
        TheApp().AppTitle = "Tambrelix";
        QWidget owner;
        owner.setFixedSize(500, 400);
        MoveContentTo(owner, 50, 70);
        QMainWindow *dialog = new QMainWindow;
        // The owner's content is at (50, 70) and the offset is (150, 0), so the dialog's content
        // lands at (200, 70). The empty suffix leaves the bare app title.
        SetUpDialog(*dialog, {200, 100}, "", &owner, QPoint(150, 0));
        QCOMPARE(dialog->windowTitle(), "Tambrelix");
        QCOMPARE(ContentPosition(*dialog), QPoint(200, 70));
        // Deleted by hand, since it is never shown or closed.
        delete dialog;
    }
};

SHELL_TEST_MAIN(TestDialogs)
#include "tst_Dialogs.moc"

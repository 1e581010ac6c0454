/*
 * Tests the About box shown over the main window. `initTestCase` builds one `QMainWindow` carrying
 * the shared menu bar. Each test opens the box through `AboutWindow::Show` and reaches its
 * controls by object name through `AboutWindow::Instance`. `cleanup` closes the box and restores
 * the main window's geometry and visibility, so every test starts from the same state. The checks
 * cover placement, texts, control geometry, the link's hover and click look, closing, showing the
 * box again, and menu states while the box is in front.
 */
#include "shell/AboutWindow.h"
#include "tests/support/BuiltResources.h"
#include "tests/support/Captions.h"
#include "shell/MakerHomePage.h"
#include "shell/MenuBar1.h"
#include "widgets/Canvas.h"
#include "tests/support/RecordingBrowserOpener.h"

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

class TestAboutWindow : public QObject
{
    Q_OBJECT

    QMainWindow *main = nullptr;

    // Shows the box over `main` and waits until it is the active window. `QVERIFY` sits in a
    // lambda because on failure it expands to a plain `return`, which only compiles in a function
    // returning void.
    AboutWindow &Open()
    {
        AboutWindow &about = AboutWindow::Show(*main, "Tambrelix");
        [&] { QVERIFY(QTest::qWaitForWindowActive(&about)); }();
        return about;
    }

    // `QTRY_VERIFY` polls because `Instance` may still return the box right after `close`; it is
    // only gone once the box has been discarded.
    static void CloseIfOpen()
    {
        if (AboutWindow *about = AboutWindow::Instance()) {
            about->close();
            QTRY_VERIFY(!AboutWindow::Instance());
        }
    }

    // A box must be open, since the result of `Instance()` is dereferenced without a check.
    template<typename Control>
    static Control *Find(const char *name)
    {
        return AboutWindow::Instance()->findChild<Control *>(name);
    }

    // The link's colour is read from the `WindowText` palette role, so the look is compared
    // through font and palette, not through rendering.
    static void CheckLink(bool underline, const QColor &color)
    {
        auto *link = Find<QLabel>("StaticText3");
        QCOMPARE(link->font().underline(), underline);
        QCOMPARE(link->palette().color(QPalette::WindowText), color);
    }

private slots:
    // The version set here appears in the box's first text. The main window is shown and exposed
    // before any box opens, because the box's position is derived from the main window's geometry.
    void initTestCase()
    {
        UseBuiltResources();
        QCoreApplication::setApplicationVersion(TAMBRELIX_VERSION);
        main = new QMainWindow;
        main->setMenuBar(MenuBar1::Shared().CreateBarFor(main));
        main->resize(760, 580);
        main->move(100, 200);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
    }

    void cleanupTestCase() { delete main; }

    // The main window's geometry is restored because `placement` and
    // `showingItAgainOnlyBringsItToTheFront` move it. It is shown again because
    // `closeShowsTheMainWindowAndDiscardsTheBox` hides it.
    void cleanup()
    {
        CloseIfOpen();
        main->setGeometry(QRect(100, 200, 760, 580));
        main->show();
    }

    void placement_data()
    {
        QTest::addColumn<QRect>("mainWindow");
        QTest::addColumn<QPoint>("about");
        // The box's content is 456 wide, so x = 100 + (760 - 456) / 2 = 252 and y = 200 - 56 =
        // 144. In the next row, 101 + 305 / 2 gives 253, because the half pixel is dropped.
        QTest::newRow("main window at 100, 200") << QRect(100, 200, 760, 580) << QPoint(252, 144);
        QTest::newRow("odd width drops the half") << QRect(101, 300, 761, 580) << QPoint(253, 244);
    }

    void placement()
    {
        QFETCH(QRect, mainWindow);
        QFETCH(QPoint, about);
        main->setGeometry(mainWindow);
        QCOMPARE(main->geometry(), mainWindow);
        QCOMPARE(Open().geometry().topLeft(), about);
    }

    void windowAndTexts()
    {
        AboutWindow &about = Open();
        QCOMPARE(about.windowTitle(), QString("About Tambrelix"));
        // Equal minimum and maximum sizes mean the box cannot be resized.
        QCOMPARE(about.centralWidget()->size(), QSize(456, 500));
        QCOMPARE(about.minimumSize(), about.maximumSize());
        // No title-bar close, minimize or maximize button is offered; the Close button is the
        // box's own way out.
        QVERIFY(!(about.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                                         | Qt::WindowMaximizeButtonHint)));
        QVERIFY(!about.isModal());
        QCOMPARE(Find<QLabel>("StaticText0")->text(), QString("About Tambrelix\n\nVersion " TAMBRELIX_VERSION));
        QCOMPARE(Find<QLabel>("StaticText1")->text(), QString("Tambrelix is programmed and distributed by"));
        QCOMPARE(Find<QLabel>("StaticText2")->text(), QString("Pellidor"));
        QVERIFY(Find<QLabel>("StaticText2")->font().bold());
        QCOMPARE(Find<QLabel>("StaticText3")->text(), MakerHomePage().toString());
        QVERIFY(MakerHomePage().scheme() == "https");
        QVERIFY(!Find<Canvas>("Canvas1")->Backdrop().isNull());
        QCOMPARE(CutOffCaptions(about), QStringList());

        auto *close = Find<QPushButton>("CloseAbout");
        QCOMPARE(close->text(), QString("Close"));
        // Close is neither default nor auto-default, so Return does not press it. The following
        // keys show that neither Escape nor Return closes the box.
        QVERIFY(!close->isDefault() && !close->autoDefault());
        QTest::keyClick(&about, Qt::Key_Escape);
        QTest::keyClick(&about, Qt::Key_Return);
        QVERIFY(AboutWindow::Instance());
    }

    void controlsSitWhereTheLayoutPutsThem_data()
    {
        QTest::addColumn<QRect>("place");
        // Each data tag is a control's object name, which `Find` uses at the test's lookup. The
        // rectangles are in the central widget's coordinates.
        QTest::newRow("GroupBox1") << QRect(32, 36, 390, 380);
        QTest::newRow("StaticText1") << QRect(55, 250, 346, 20);
        QTest::newRow("StaticText2") << QRect(55, 295, 120, 20);
        QTest::newRow("Canvas1") << QRect(85, 80, 128, 128);
        QTest::newRow("StaticText0") << QRect(245, 80, 145, 60);
        QTest::newRow("StaticText3") << QRect(55, 315, 308, 20);
        QTest::newRow("CloseAbout") << QRect(190, 445, 76, 20);
    }

    void controlsSitWhereTheLayoutPutsThem()
    {
        QFETCH(QRect, place);
        QWidget *content = Open().centralWidget();
        auto *control = Find<QWidget>(QTest::currentDataTag());
        QVERIFY(control);
        // `mapTo(content, QPoint())` gives the control's top-left relative to the content even
        // when it is nested inside `GroupBox1`.
        QCOMPARE(QRect(control->mapTo(content, QPoint()), control->size()), place);
    }

    void linkLooksAndPress()
    {
        // While it lives, `browser` collects the URLs that are asked to be opened in its `opened`
        // list, so no real browser starts.
        RecordingBrowserOpener browser;
        Open();
        auto *link = Find<QLabel>("StaticText3");
        // The opening look is underlined and black, before any hover.
        CheckLink(true, Qt::black);

        // Entering the label turns it blue with a pointing-hand cursor, and it stays underlined.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(link, &enter);
        CheckLink(true, QColor(0, 0, 255));
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);

        // A click opens the home page exactly once, keeps the hover look and leaves the box open.
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(browser.opened, QList<QUrl>{MakerHomePage()});
        CheckLink(true, QColor(0, 0, 255));
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(AboutWindow::Instance());

        // After leaving, the link is no longer underlined, which differs from the opening look,
        // and the cursor returns to an arrow.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        CheckLink(false, Qt::black);
        QCOMPARE(link->cursor().shape(), Qt::ArrowCursor);

        // A new About box starts with the opening look again.
        CloseIfOpen();
        Open();
        CheckLink(true, Qt::black);
    }

    void closeShowsTheMainWindowAndDiscardsTheBox()
    {
        AboutWindow &about = Open();
        // The main window is hidden first so the check can show that Close makes it visible again.
        main->hide(); // as the Preferences window leaves it
        QTest::mouseClick(about.findChild<QPushButton *>("CloseAbout"), Qt::LeftButton);
        QVERIFY(main->isVisible());
        QTRY_VERIFY(!AboutWindow::Instance());
        QVERIFY(QTest::qWaitForWindowActive(main));
    }

    void showingItAgainOnlyBringsItToTheFront()
    {
        AboutWindow &about = Open();
        // Both windows are moved so the next `Open` can show that a box already open keeps its own
        // position instead of being placed over the main window again.
        about.setGeometry(QRect(QPoint(10, 20), about.size()));
        main->setGeometry(QRect(400, 400, 760, 580));
        AboutWindow &again = Open();
        QCOMPARE(&again, &about);
        QCOMPARE(again.geometry().topLeft(), QPoint(10, 20));
    }

    // With the box active, About, Quit and Export are disabled while Preferences stays available.
    void menusWhileTheBoxIsInFront()
    {
        Open();
        MenuBar1 &bar = MenuBar1::Shared();
        QVERIFY(!bar.Item("HelpAbout")->isEnabled());
        QVERIFY(!bar.Item("FileQuit")->isEnabled());
        QVERIFY(!bar.Item("FileExport")->isEnabled());
        QVERIFY(bar.Item("HelpPrefs")->isEnabled());
    }
};

QTEST_MAIN(TestAboutWindow)
#include "tst_AboutWindow.moc"

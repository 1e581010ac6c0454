/*
 * Checks that Toolbar1 builds exactly three actions in a fixed order: two enabled buttons with
 * icons and tooltips, and a caption-only space between them. Each button click emits Action with
 * that item's object name. In the data rows the row tag doubles as the expected object name. The
 * last test places the toolbar in a 760-pixel main window and checks that the space pushes the two
 * buttons to opposite edges.
 */
#include "shell/Toolbar1.h"
#include "tests/support/BuiltResources.h"

#include <QAction>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

class TestToolbar1 : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first row, so the resource setup is in place before any Toolbar1 below
    // is built.
    void initTestCase() { UseBuiltResources(); }

    void items_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("helpText");
        QTest::addColumn<bool>("button");
        QTest::newRow("ToolItemPreferences") << 0 << "Preferences" << "Click to open Preferences" << true;
        // This row has an empty help text and button false, so items() skips the tooltip check and
        // expects neither an icon nor a QToolButton.
        QTest::newRow("ToolItem1") << 1 << "Untitled" << "" << false;
        QTest::newRow("ToolItemTracks") << 2 << "Edit tracks" << "Click to remove existing tracks" << true;
    }

    void items()
    {
        QFETCH(int, position);
        QFETCH(QString, caption);
        QFETCH(QString, helpText);
        QFETCH(bool, button);

        Toolbar1 toolbar;
        const QList<QAction *> items = toolbar.actions();
        QCOMPARE(items.size(), 3);
        QAction *item = items.at(position);
        // The row tag is the expected object name: row "ToolItemTracks" expects items.at(2) to be
        // named ToolItemTracks.
        QCOMPARE(item->objectName(), QString(QTest::currentDataTag()));
        QCOMPARE(item->text(), caption);
        if (button)
            QCOMPARE(item->toolTip(), helpText);
        QVERIFY(item->isEnabled());
        // The buttons carry their drawn pictures; the space has none.
        QCOMPARE(!item->icon().isNull(), button);
        // Only the buttons are shown as QToolButtons, so for the space the cast gives nullptr.
        QCOMPARE(qobject_cast<QToolButton *>(toolbar.widgetForAction(item)) != nullptr, button);
    }

    void clickReportsTheItemName_data()
    {
        QTest::addColumn<QString>("name");
        // These row tags are captions; the column holds the object name, used both to find the
        // button and as the expected signal argument.
        QTest::newRow("Preferences") << "ToolItemPreferences";
        QTest::newRow("Edit tracks") << "ToolItemTracks";
    }

    void clickReportsTheItemName()
    {
        QFETCH(QString, name);
        QMainWindow window;
        // The toolbar is heap-allocated because addToolBar hands ownership to the window, which
        // deletes it at scope end.
        auto *toolbar = new Toolbar1;
        window.addToolBar(toolbar);
        window.resize(760, 580);
        window.show();
        // Clicks and geometry are only meaningful once the window is exposed, so the test waits
        // for that first.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QSignalSpy clicks(toolbar, &Toolbar1::Action);
        QTest::mouseClick(toolbar->findChild<QToolButton *>(name), Qt::LeftButton);
        QCOMPARE(clicks.size(), 1);
        // First emission, first argument.
        QCOMPARE(clicks.at(0).at(0).toString(), name);
    }

    void flexibleSpacePushesTheButtonsApart()
    {
        QMainWindow window;
        auto *toolbar = new Toolbar1;
        window.addToolBar(toolbar);
        window.resize(760, 580);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QRect prefs = toolbar->widgetForAction(toolbar->ToolItemPreferences)->geometry();
        const QRect tracks = toolbar->widgetForAction(toolbar->ToolItemTracks)->geometry();
        // The toolbar fills the whole 760-pixel width, so buttons within 20 pixels of each edge
        // show that the space stretched; on failure the message prints the measured edge.
        QCOMPARE(toolbar->width(), 760);
        QVERIFY2(prefs.left() < 20, qPrintable(QString::number(prefs.left())));
        QVERIFY2(tracks.right() > 760 - 20, qPrintable(QString::number(tracks.right())));
    }
};

QTEST_MAIN(TestToolbar1)
#include "tst_Toolbar1.moc"

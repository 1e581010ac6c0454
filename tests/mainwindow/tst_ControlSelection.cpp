/*
 * Checks the row-selection helpers against a real QComboBox and QTreeWidget, using QSignalSpy to
 * count their change signals. A count of 1 stands for the change handler running once. The value
 * SelectRow returns must agree with whether a signal fired. Emptying a control and refilling it
 * must stay silent, so that only an explicit selection afterwards counts as a change.
 */
#include "mainwindow/ControlSelection.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

namespace {
// Fills a list with count rows whose single column holds the row number as text, from 0 to count -
// 1.
void AddRows(QTreeWidget &list, int count)
{
    for (int row = 0; row < count; ++row)
        list.addTopLevelItem(new QTreeWidgetItem({QString::number(row)}));
}
} // namespace

class TestControlSelection : public QObject
{
    Q_OBJECT

private slots:
    // start row, row selected by code, handler runs, selected row afterwards
    void popupSelection_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("handlerRuns");
        QTest::addColumn<int>("selected");
        QTest::newRow("another row") << 0 << 2 << 1 << 2;
        // Choosing the row that is already current still emits the change. A plain setCurrentIndex
        // to the same index emits nothing, so SelectRow has to do more than that.
        QTest::newRow("the same row runs the handler too") << 1 << 1 << 1 << 1;
        // Out-of-range rows, here 3 in a three-row popup and -1, leave the current row as it was
        // and return false.
        QTest::newRow("a row past the end runs nothing") << 1 << 3 << 0 << 1;
        QTest::newRow("a negative row runs nothing") << 1 << -1 << 0 << 1;
    }

    void popupSelection()
    {
        QFETCH(int, start);
        QFETCH(int, row);
        QFETCH(int, handlerRuns);
        QFETCH(int, selected);
        QComboBox popup;
        popup.addItems({"- Choose one -", "A", "B"});
        popup.setCurrentIndex(start);
        // The spy is created after the starting index is set, so set-up changes are not counted.
        QSignalSpy change(&popup, &QComboBox::currentIndexChanged);

        QCOMPARE(SelectRow(popup, row), handlerRuns == 1);
        QCOMPARE(change.size(), handlerRuns);
        if (handlerRuns == 1)
            QCOMPARE(change.first().first().toInt(), row);
        QCOMPARE(popup.currentIndex(), selected);
    }

    void listSelection_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("handlerRuns");
        QTest::addColumn<int>("selected");
        // A start of -1 means the list begins with no row selected.
        QTest::newRow("from no row to a row") << -1 << 1 << 1 << 1;
        // Moving from one row to another must emit once, not once for the deselect and again for
        // the select.
        QTest::newRow("from one row to another, once") << 0 << 2 << 1 << 2;
        QTest::newRow("the same row runs the handler too") << 2 << 2 << 1 << 2;
        // For a list, row -1 clears the selection and counts as a handled change. The same row on
        // a popup does nothing.
        QTest::newRow("no row") << 1 << -1 << 1 << -1;
        QTest::newRow("no row again runs the handler too") << -1 << -1 << 1 << -1;
        QTest::newRow("a row past the end runs nothing") << 1 << 3 << 0 << 1;
    }

    void listSelection()
    {
        QFETCH(int, start);
        QFETCH(int, row);
        QFETCH(int, handlerRuns);
        QFETCH(int, selected);
        QTreeWidget list;
        AddRows(list, 3);
        if (start >= 0)
            list.topLevelItem(start)->setSelected(true);
        QSignalSpy change(&list, &QTreeWidget::itemSelectionChanged);

        QCOMPARE(SelectRow(list, row), handlerRuns == 1);
        QCOMPARE(change.size(), handlerRuns);
        QCOMPARE(SelectedRow(list), selected);
    }

    // The handler sees the new row already selected when it runs.
    void listHandlerSeesNewRow()
    {
        QTreeWidget list;
        AddRows(list, 3);
        // -2 is neither a row nor the -1 meaning no selection, so any other value shows the
        // handler ran.
        int seen = -2;
        // The handler reads the selection while the signal is being delivered. It would see the
        // old selection if the signal were sent before the row was selected.
        connect(&list, &QTreeWidget::itemSelectionChanged, &list, [&] { seen = SelectedRow(list); });
        SelectRow(list, 1);
        QCOMPARE(seen, 1);
    }

    void emptyingRunsNoHandler()
    {
        QComboBox popup;
        popup.addItems({"- Choose one -", "A"});
        popup.setCurrentIndex(1);
        QTreeWidget list;
        AddRows(list, 2);
        list.topLevelItem(1)->setSelected(true);
        QSignalSpy popupChange(&popup, &QComboBox::currentIndexChanged);
        QSignalSpy listChange(&list, &QTreeWidget::itemSelectionChanged);

        // Both controls had a row selected, yet clearing them must not look like a user choice and
        // must emit nothing.
        RemoveAllRows(popup);
        RemoveAllRows(list);

        QCOMPARE(popupChange.size(), 0);
        QCOMPARE(listChange.size(), 0);
        QCOMPARE(popup.count(), 0);
        QCOMPARE(list.topLevelItemCount(), 0);
        QCOMPARE(SelectedRow(list), -1);
        // Refilling selects nothing by itself, so selecting the first row
        // then runs the handler once.
        AddRows(popup, {"- Choose one -", "B"});
        QCOMPARE(popupChange.size(), 0);
        // After refilling, the popup has no current row. A plain addItems into an empty QComboBox
        // would make the first row current and emit a change.
        QCOMPARE(popup.currentIndex(), -1);
        // Because nothing is current, selecting row 0 is a real change and reports success.
        QVERIFY(SelectRow(popup, 0));
        QCOMPARE(popupChange.size(), 1);
    }
};

QTEST_MAIN(TestControlSelection)
#include "tst_ControlSelection.moc"

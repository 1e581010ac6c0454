#include "tests/batch/BatchFixture.h"

#include <QCheckBox>
#include <QFileInfo>

namespace {

// A row's cells 1 to 5 and its check box, as one text.
QString RowText(QTreeWidgetItem &row)
{
    QStringList cells;
    for (int column = BatchColumn::Movie; column <= BatchColumn::Height; ++column)
        cells.append(row.text(column));
    return cells.join('|') + (RowChecked(row) ? " [x]" : " [ ]");
}

QString PathColour(QTreeWidgetItem &row)
{
    const QVariant tag = row.data(BatchColumn::Path, Qt::ForegroundRole);
    return tag.isValid() ? tag.value<QBrush>().color().name() : "none";
}

} // namespace

// The batch list: what a drop lists, the timer's marking and enabling, and
// the buttons under the list.
class TestBatchList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { UseBuiltPictures(); }

    void dropListsAcceptedMoviesInTheDragsOrder()
    {
        BatchFixture f;
        const QString first = f.Movie("h264_aac.mov", "holiday.trip.mov");
        const QString rejected = f.Movie("song.mov");
        const QString second = f.Movie("clip.dv", "Camera.DV");
        const QString third = f.Movie("mpeg4_faststart.mp4");
        const QString fragmented = f.Movie("fragmented_sound.mp4");
        f.Drop({first, rejected, second, third, fragmented});

        QCOMPARE(f.Batch().topLevelItemCount(), 4);
        QCOMPARE(RowText(f.Row(0)), "holiday.trip|" + first + "|00:00:02|64|48 [ ]");
        QCOMPARE(RowText(f.Row(1)), "Camera|" + second + "|00:00:00|720|480 [ ]");
        QCOMPARE(RowText(f.Row(2)), "mpeg4_faststart|" + third + "|00:00:02|64|48 [ ]");
        // Its length is that of its fragments.
        QCOMPARE(RowText(f.Row(3)), "fragmented_sound|" + fragmented + "|00:00:02|64|48 [ ]");
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(f.Row(row).text(BatchColumn::Icon), " ");
            QVERIFY(!f.Row(row).icon(BatchColumn::Icon).isNull());
            QCOMPARE(PathColour(f.Row(row)), "none"); // no tag until the next tick
        }
        QCOMPARE(f.Batch().headerItem()->text(BatchColumn::Movie), " Movie");
        QVERIFY(f.boxes.texts.isEmpty());

        // The same movie again gets a row of its own; the drop adds at the end.
        f.Drop({third});
        QCOMPARE(f.Batch().topLevelItemCount(), 5);
        QCOMPARE(RowPath(f.Row(4)), third);
    }

    // The brand of an MPEG-4 file's type box does not decide: its picture does.
    void moviesBrandedAsSoundAreListed()
    {
        BatchFixture f;
        const QString sound = f.Movie("grey_sound_brand.mp4");
        const QString book = f.Movie("grey_book_brand.m4v");
        f.Drop({sound, book});
        QCOMPARE(f.Batch().topLevelItemCount(), 2);
        QCOMPARE(RowText(f.Row(0)), "grey_sound_brand|" + sound + "|00:00:02|64|48 [ ]");
        QCOMPARE(RowText(f.Row(1)), "grey_book_brand|" + book + "|00:00:02|64|48 [ ]");
    }

    void filesOfOtherKindsAreNotTaken()
    {
        BatchFixture f;
        const QString text = f.movies.filePath("notes.txt");
        MovieFixtures::WriteAll(text, "not a movie\n");
        const QString mov = f.Movie("h264_aac.mov", "clip.qt");
        f.Drop({text, mov, f.movies.path()});
        QCOMPARE(f.Batch().topLevelItemCount(), 0);
        QVERIFY(f.boxes.texts.isEmpty());
    }

    // Renamed away: grey and unchecked; checking it again is undone; put back:
    // black, still unchecked.
    void timerMarksMissingFiles()
    {
        BatchFixture f;
        const QString path = f.Movie("h264_aac.mov");
        f.Drop({path, f.Movie("clip.3gp")});
        f.Check(0);
        f.Check(1);
        f.Tick();
        QCOMPARE(PathColour(f.Row(0)), "#000000");
        QVERIFY(RowChecked(f.Row(0)));

        QVERIFY(QFile::rename(path, path + ".away"));
        QTRY_COMPARE_WITH_TIMEOUT(PathColour(f.Row(0)), "#999999", 2500); // the real timer's tick
        QVERIFY(!RowChecked(f.Row(0)));
        QVERIFY(RowChecked(f.Row(1)));
        f.Check(0);
        f.Tick();
        QVERIFY(!RowChecked(f.Row(0)));

        QVERIFY(QFile::rename(path + ".away", path));
        f.Tick();
        QCOMPARE(PathColour(f.Row(0)), "#000000");
        QVERIFY(!RowChecked(f.Row(0)));
    }

    // The batch button needs rows, a chosen preset and a checked row whose
    // file is there; Show, Remove and Clear need a selected row.
    void enablingAtEachTick_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("preset");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("fileGone");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("enabled"); // batch, show/remove/clear, select all
        QTest::newRow("empty") << 0 << 1 << false << false << -1 << "batch=0 buttons=0 all=0";
        QTest::newRow("rows, nothing chosen") << 2 << 0 << true << false << -1 << "batch=0 buttons=0 all=1";
        QTest::newRow("rows, none checked") << 2 << 1 << false << false << -1 << "batch=0 buttons=0 all=1";
        QTest::newRow("checked and chosen") << 2 << 2 << true << false << -1 << "batch=1 buttons=0 all=1";
        QTest::newRow("checked file gone") << 1 << 1 << true << true << -1 << "batch=0 buttons=0 all=1";
        QTest::newRow("row selected") << 2 << 0 << false << false << 1 << "batch=0 buttons=1 all=1";
    }
    void enablingAtEachTick()
    {
        QFETCH(int, rows);
        QFETCH(int, preset);
        QFETCH(bool, checked);
        QFETCH(bool, fileGone);
        QFETCH(int, selected);
        QFETCH(QString, enabled);
        BatchFixture f;
        f.Add("One", "d1", "t1");
        f.Add("Two", "d2", "t2");
        QVERIFY(f.window->Press("UpdateButton1"));
        QStringList paths;
        for (int row = 0; row < rows; ++row)
            paths.append(f.Movie("h264_aac.mov", QString("movie%1.mov").arg(row)));
        f.Drop(paths);
        if (checked)
            f.Check(rows - 1);
        if (fileGone)
            QFile::remove(paths.last());
        SelectRow(f.Popup("PopupMenuB1"), preset);
        SelectRow(f.Batch(), selected);
        f.Tick();

        auto on = [&](const char *name) { return QString::number(f.window->Find<QWidget>(name)->isEnabled()); };
        QCOMPARE(QString("batch=%1 buttons=%2 all=%3").arg(on("SaveBevelB1"), on("ShowButtonB1"), on("CheckBoxB1")),
                 enabled);
        QCOMPARE(on("RemoveButtonB1"), on("ShowButtonB1"));
        QCOMPARE(on("ClearButtonB1"), on("ShowButtonB1"));
    }

    void selectAllChecksAndUnchecksEveryRow()
    {
        BatchFixture f;
        QCheckBox &all = f.Box("CheckBoxB1");
        all.setChecked(true); // with no rows: nothing to do
        all.setChecked(false);
        f.Drop({f.Movie("h264_aac.mov"), f.Movie("clip.3gp"), f.Movie("mpeg4_faststart.mp4")});
        f.Check(1);
        all.setChecked(true);
        for (int row = 0; row < 3; ++row)
            QVERIFY(RowChecked(f.Row(row)));
        // New rows arrive unchecked whatever the box shows.
        f.Drop({f.Movie("clip.dv")});
        QVERIFY(!RowChecked(f.Row(3)));
        all.setChecked(false);
        for (int row = 0; row < 4; ++row)
            QVERIFY(!RowChecked(f.Row(row)));
        QVERIFY(!all.isChecked());
    }

    void showRevealsTheSelectedFile()
    {
        BatchFixture f;
        const QString kept = f.Movie("h264_aac.mov");
        const QString gone = f.Movie("clip.3gp");
        f.Drop({kept, gone});

        f.Button("ShowButtonB1").click(); // no row selected
        SelectRow(f.Batch(), 0);
        f.Tick();
        f.Button("ShowButtonB1").click();
        QCOMPARE(f.fileManager.shown, QStringList{kept});

        SelectRow(f.Batch(), 1);
        f.Tick();
        QFile::remove(gone); // before the next tick
        f.Button("ShowButtonB1").click();
        f.Row(1).setText(BatchColumn::Path, "");
        f.Tick();
        f.Button("ShowButtonB1").click();
        QCOMPARE(f.boxes.texts, QStringList({"The selected movie cannot be found.",
                                             "The path to the selected movie is invalid."}));
        QCOMPARE(f.fileManager.shown.size(), 1);
    }

    void removeTakesTheSelectedRowAndClearEveryRow()
    {
        BatchFixture f;
        const QString a = f.Movie("h264_aac.mov");
        const QString b = f.Movie("clip.3gp");
        const QString c = f.Movie("mpeg4_faststart.mp4");
        f.Drop({a, b, c});
        f.Button("RemoveButtonB1").click(); // nothing selected: nothing removed
        QCOMPARE(f.Batch().topLevelItemCount(), 3);
        SelectRow(f.Batch(), 1);
        f.Tick();
        f.Button("RemoveButtonB1").click();
        QCOMPARE(f.Batch().topLevelItemCount(), 2);
        QCOMPARE(RowPath(f.Row(0)), a);
        QCOMPARE(RowPath(f.Row(1)), c);
        // No row is selected afterwards, so a second click removes nothing.
        QCOMPARE(SelectedRow(f.Batch()), -1);
        f.Button("RemoveButtonB1").click();
        QCOMPARE(f.Batch().topLevelItemCount(), 2);
        f.Tick();
        QVERIFY(!f.Button("RemoveButtonB1").isEnabled());
        SelectRow(f.Batch(), 0);
        f.Tick();
        f.Button("ClearButtonB1").click();
        QCOMPARE(f.Batch().topLevelItemCount(), 0);
        QVERIFY(QFileInfo::exists(a) && QFileInfo::exists(b) && QFileInfo::exists(c));
    }
};

SHELL_TEST_MAIN(TestBatchList)
#include "tst_BatchList.moc"

/*
 * Tests the layer dialog (Window4b), which the track editor's Change button opens on the selected
 * track. LayerDialogFixture lists three_tracks.mov with queued layer answers, selects the third
 * track, opens the dialog and clears the runner's record. Each test therefore sees only the
 * scripts its own steps run. The tests check the dialog's place and controls, the arrows' stepping
 * and clamping, and that the dialog's Change runs QTLayer then QTLayer1, after which the editor
 * empties its list and refreshes through Timer2. They also check a movie deleted from disk and the
 * four ways to leave without a change.
 */
#include "tests/support/RecordingScriptRunner.h"
#include "tests/tracks/TracksFixture.h"
#include "widgets/UpDownArrows.h"

#include <QLabel>

namespace {

// The track editor with a movie listed, row 3 selected, and the layer
// dialog opened on it by "Change".
struct LayerDialogFixture : TracksFixture
{
    LayerDialogFixture()
    {
        // Layer answers for tracks 1 to 3. The leading space in " 7" shows that the cell text
        // reaches the dialog and the script unchanged.
        runner.Queue(ScriptNumber::QTLayer2, "-2");
        runner.Queue(ScriptNumber::QTLayer2, "0");
        runner.Queue(ScriptNumber::QTLayer2, " 7");
        // Row 2 is track 3.
        movie = ListAndSelect("three_tracks.mov", 2);
        Editor().ChangeButton1_Action();
        // Only the record is cleared; the tests then see the dialog's scripts alone.
        runner.Clear();
    }

    // Opened() is dereferenced, so this is valid only while the dialog is open.
    Window4b &Dialog() { return *Window4b::Opened(); }

    RecordingScriptRunner runner;
    QString movie;
};

} // namespace

// The layer dialog: its place, its arrows, "Change" and "Cancel".
class TestWindow4b : public QObject
{
    Q_OBJECT

private slots:
    void opensAtTheEditorsTopCentredOnIt()
    {
        LayerDialogFixture f;
        Window4b &dialog = f.Dialog();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.windowTitle(), QString("Tambrelix"));
        QCOMPARE(dialog.centralWidget()->size(), QSize(260, 110));
        // The editor's content is 566 wide and the dialog's is 260, so (566 - 260) / 2 = 153
        // centres the dialog, with the two tops level.
        QCOMPARE(ContentPosition(dialog), ContentPosition(f.Editor()) + QPoint(153, 0));
        QVERIFY(dialog.windowModality() != Qt::NonModal);
        QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(dialog.TrackField1->text(), QString("3"));
        QCOMPARE(dialog.LayerField1->text(), QString(" 7"));
        // The track number is held in a hidden field.
        QVERIFY(dialog.TrackField1->isHidden());
        QVERIFY(!dialog.LayerField1->isEnabled());
        QCOMPARE(dialog.LayerField1->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QCOMPARE(dialog.StaticText1->text(), QString("Layer order: "));
        QCOMPARE(dialog.OkayButton1->geometry(), QRect(139, 65, 76, 20));
        QCOMPARE(dialog.CancelButton1->geometry(), QRect(45, 65, 76, 20));
        QCOMPARE(dialog.UpDownArrows1->geometry(), QRect(183, 20, 13, 23));
    }

    // The layer field takes no typing, yet reads black on white.
    void layerFieldShowsBlackTextOnWhite()
    {
        LayerDialogFixture f;
        QLineEdit &field = *f.Dialog().LayerField1;
        QVERIFY(!field.isEnabled());
        // The disabled palette is set explicitly to black text on white.
        QCOMPARE(field.palette().color(QPalette::Disabled, QPalette::Text), QColor(Qt::black));
        QCOMPARE(field.palette().color(QPalette::Disabled, QPalette::Base), QColor(Qt::white));
        field.setText("7");
        const QImage picture = field.grab().toImage();
        // Inside the border, left of the centred text.
        QCOMPARE(picture.pixelColor(4, field.height() / 2), QColor(Qt::white));
        int darkest = 255;
        // The whole width is scanned because the text is centred.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                darkest = std::min(darkest, qGray(picture.pixel(x, y)));
        QVERIFY2(darkest < 40, qPrintable(QString::number(darkest)));
    }

    // Each click moves the layer by one; only the end that a step crosses
    // holds it.
    void arrows_data()
    {
        QTest::addColumn<QString>("layer");
        QTest::addColumn<QString>("arrows");
        QTest::addColumn<QString>("shown");
        QTest::newRow("10 up") << "10" << "U" << "10";
        QTest::newRow("-10 down") << "-10" << "D" << "-10";
        // An empty field counts as 0, so one step gives 1 or -1.
        QTest::newRow("empty up") << "" << "U" << "1";
        QTest::newRow("empty down") << "" << "D" << "-1";
        // 12 is above the top, so a step up lands on 10.
        QTest::newRow("12 up") << "12" << "U" << "10";
        // Stepping down from 12 gives 11, then 10, with no clamping on the way.
        QTest::newRow("12 down, down") << "12" << "DD" << "10";
        QTest::newRow("-12 down") << "-12" << "D" << "-10";
        QTest::newRow("-12 up, up") << "-12" << "UU" << "-10";
        // 3 goes to 4, then 5, then back to 4.
        QTest::newRow("3 up, up, down") << "3" << "UUD" << "4";
    }

    void arrows()
    {
        QFETCH(QString, layer);
        QFETCH(QString, arrows);
        QFETCH(QString, shown);
        LayerDialogFixture f;
        f.Dialog().LayerField1->setText(layer);
        for (QChar arrow : arrows) {
            if (arrow == 'U')
                emit f.Dialog().UpDownArrows1->Up();
            else
                emit f.Dialog().UpDownArrows1->Down();
        }
        QCOMPARE(f.Dialog().LayerField1->text(), shown);
        // Arrow clicks run no scripts.
        QVERIFY(f.runner.Scripts().isEmpty());
    }

    // The player opens the movie and sets the layer exactly as the dialog
    // holds it; the editor's list is emptied and read again half a second
    // later.
    void changeSetsTheLayer()
    {
        LayerDialogFixture f;
        f.Dialog().OkayButton1->click();
        // QTLayer opens the movie, then QTLayer1 sets the layer.
        QCOMPARE(f.runner.Scripts(), QList<int>({ScriptNumber::QTLayer, ScriptNumber::QTLayer1}));
        QCOMPARE(f.runner.ParametersOf(ScriptNumber::QTLayer), QVariantList{f.movie});
        // Track "3" and the field's text " 7", leading space included.
        QCOMPARE(f.runner.ParametersOf(ScriptNumber::QTLayer1), QVariantList({"3", " 7"}));
        QVERIFY(f.boxes.texts.isEmpty());
        QTRY_VERIFY(!Window4b::Opened());
        // The list and FItemA are emptied at once, and Timer2 starts the refresh.
        QCOMPARE(f.Rows(), QStringList());
        QCOMPARE(f.Editor().FItemA, QString());
        QVERIFY(f.Editor().Timer2->isActive());

        // The refresh's layer reading answers 4, which then shows in the text row.
        f.runner.Answer(ScriptNumber::QTLayer2, "4");
        QTRY_COMPARE_WITH_TIMEOUT(f.Rows().size(), 3, 2000);
        QCOMPARE(f.Rows()[2], QString("Enabled|4|Text|00:00:01"));
        QCOMPARE(f.Editor().FItemA, f.movie);
    }

    void changeWhenTheMovieIsGone()
    {
        LayerDialogFixture f;
        QVERIFY(QFile::remove(f.movie));
        f.Dialog().OkayButton1->click();
        // With the movie gone, no script runs, the dialog stays open and the editor keeps its
        // list.
        QVERIFY(f.runner.Scripts().isEmpty());
        QVERIFY(Window4b::Opened());
        QCOMPARE(f.Rows().size(), 3);
        QCOMPARE(f.Editor().FItemA, f.movie);
        QVERIFY(f.boxes.texts.isEmpty());
    }

    // "Cancel", the close box, Return and Escape: no script runs and the
    // editor keeps its list; only the first two close the dialog.
    void leavingWithoutAChange_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Cancel") << "cancel" << true;
        QTest::newRow("close box") << "box" << true;
        // Return and Escape leave the dialog open.
        QTest::newRow("Return") << "return" << false;
        QTest::newRow("Escape") << "escape" << false;
    }

    void leavingWithoutAChange()
    {
        QFETCH(QString, how);
        QFETCH(bool, closes);
        LayerDialogFixture f;
        Window4b &dialog = f.Dialog();
        // The dialog must be active for the key to reach it.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        if (how == "cancel")
            dialog.CancelButton1->click();
        else if (how == "box")
            dialog.close();
        else
            QTest::keyClick(&dialog, how == "return" ? Qt::Key_Return : Qt::Key_Escape);
        QCoreApplication::processEvents();
        // QTRY waits for a close that may happen after events are processed.
        QTRY_COMPARE(Window4b::Opened() == nullptr, closes);
        QVERIFY(f.runner.Scripts().isEmpty());
        QCOMPARE(f.Rows().size(), 3);
        QVERIFY(!f.Editor().Timer2->isActive());
    }
};

SHELL_TEST_MAIN(TestWindow4b)
#include "tst_Window4b.moc"

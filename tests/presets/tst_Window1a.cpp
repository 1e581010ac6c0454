#include "tests/presets/PresetFixture.h"

#include "platform/desktop/WindowPosition.h"
#include "presets/Window1a.h"

namespace {

QPushButton &Okay(Window1a &dialog)
{
    return *dialog.findChild<QPushButton *>("OkayButton1");
}

} // namespace

// The track rotation dialog, opened through the main window's "TrackRA" command.
class TestWindow1a : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { delete Window1a::Instance(); }

    // "Update" is enabled only for a number above 0 and at most 360.
    void enabling_data()
    {
        QTest::addColumn<QString>("angle");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("0") << "0" << false;
        QTest::newRow("360") << "360" << true;
        QTest::newRow("45.5") << "45.5" << true;
        QTest::newRow("-1") << "-1" << false;
        QTest::newRow("400") << "400" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("text") << "ten" << false;
        QTest::newRow("number then text") << "90deg" << false;
        QTest::newRow("blanks only") << "   " << false;
        QTest::newRow("blanks around") << " 90 " << true;
    }

    void enabling()
    {
        QFETCH(QString, angle);
        QFETCH(bool, enabled);
        PresetFixture f;
        QCOMPARE(_TrackRA_Action(*f.window), false);
        Window1a &dialog = *Window1a::Instance();
        dialog.TextField1().setText(angle);
        dialog.Timer1_Action();
        QCOMPARE(Okay(dialog).isEnabled(), enabled);
    }

    // The dialog: its title, its place above the main window, "Update"
    // disabled until the first tick; "Update" sends the preview's track and
    // the trimmed angle, then closes.
    void updateRotatesThePreviewTrack()
    {
        PresetFixture f;
        f.runner.Clear();
        f.window->NthTrack = 4;
        _TrackRA_Action(*f.window);
        QPointer<Window1a> dialog = Window1a::Instance();
        QVERIFY(dialog->isVisible() && dialog->isModal());
        QCOMPARE(dialog->windowTitle(), "Tambrelix: Creating a new text frame");
        QCOMPARE(dialog->centralWidget()->size(), QSize(320, 155));
        QCOMPARE(ContentPosition(*dialog), ContentPosition(*f.window) + QPoint(220, -56));
        QTest::keyClicks(&dialog->TextField1(), " 45.5 ");
        QVERIFY(!Okay(*dialog).isEnabled());
        QTRY_VERIFY(Okay(*dialog).isEnabled());

        Okay(*dialog).click();
        QCOMPARE(f.ScriptsRun(), QList<int>{ScriptNumber::QTTextR3});
        QCOMPARE(f.runner.ParametersOf(ScriptNumber::QTTextR3), (QVariantList{"4", "45.5"}));
        QTRY_VERIFY(dialog == nullptr);
    }

    // Escape closes without a script; Return pushes "Update"; the next
    // opening starts with an empty angle.
    void keys()
    {
        PresetFixture f;
        f.runner.Clear();
        _TrackRA_Action(*f.window);
        QPointer<Window1a> dialog = Window1a::Instance();
        QTest::keyClicks(&dialog->TextField1(), "90");
        QTest::keyClick(&dialog->TextField1(), Qt::Key_Escape);
        QTRY_VERIFY(dialog == nullptr);
        QVERIFY(f.ScriptsRun().isEmpty());

        _TrackRA_Action(*f.window);
        dialog = Window1a::Instance();
        QCOMPARE(dialog->TextField1().text(), "");
        QTest::keyClicks(&dialog->TextField1(), "90");
        dialog->Timer1_Action();
        QTest::keyClick(&dialog->TextField1(), Qt::Key_Return);
        QCOMPARE(f.runner.ParametersOf(ScriptNumber::QTTextR3), (QVariantList{"0", "90"}));
        QTRY_VERIFY(dialog == nullptr);
    }
};

SHELL_TEST_MAIN(TestWindow1a)
#include "tst_Window1a.moc"

/*
 * Tests Apply. The Apply button sends the text-track settings through QTText and then each checked
 * transform script, the five track buttons send one transform each, and the four menu handlers
 * push the first four transforms. ReadyToApply loads a preset into the editor, enables the editor
 * group, sets the window's NthTrack and clears the recorder. Each test then compares only the
 * scripts its own action ran. Every script receives NthTrack as text, and the free-angle rotation
 * also gets the trimmed angle.
 */
#include "presets/Apply.h"
#include "presets/TextTrackSettingsBuilder.h"
#include "shell/MenuBar1.h"
#include "tests/presets/PresetFixture.h"

namespace {

// Apply with a preset loaded on a live preview whose text track is `track`.
void ReadyToApply(PresetFixture &f, qint32 track)
{
    // Adds a preset, refreshes the list with UpdateButton1 and selects its row, which loads the
    // preset into the editor.
    f.Add("Logo", "5/6/26", "2:03:09 PM");
    f.window->Press("UpdateButton1");
    SelectRow(f.List(), 0);
    // Enables the editor group, as a live preview would.
    f.EnableEditor();
    f.window->NthTrack = track;
    // Drops the scripts that loading ran.
    f.runner.Clear();
}

// Converts the texts to a QVariantList so they can be compared with the recorded parameters.
QVariantList Texts(const QStringList &texts)
{
    return QVariantList(texts.begin(), texts.end());
}

Apply &Handlers(PresetFixture &f)
{
    return *f.window->findChild<Apply *>("Apply");
}

} // namespace

// Apply, the transform routines and the menu commands that push them.
class TestApply : public QObject
{
    Q_OBJECT

private slots:
    // QTText first, then every checked transform in the fixed order, each on
    // the preview's text track.
    void applyRunsTheCheckedTransformsInOrder_data()
    {
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QString>("angle");
        QTest::addColumn<QList<int>>("transforms");
        QTest::addColumn<QString>("sentAngle");
        using namespace ScriptNumber;
        QTest::newRow("none") << QStringList{} << "30" << QList<int>{} << "";
        // Transforms always run in the order F1, F2, R1, R2, R3, whatever order the boxes were
        // checked in. Here AT3 with AT1 gives F1, then R1.
        QTest::newRow("Flip H and Rotate L") << QStringList{"CheckBoxAT3", "CheckBoxAT1"} << "30"
                                             << QList<int>{QTTextF1, QTTextR1} << "";
        QTest::newRow("every box") << QStringList{"CheckBoxAT5", "CheckBoxAT4", "CheckBoxAT3", "CheckBoxAT2",
                                                  "CheckBoxAT1"}
                                   << "45" << QList<int>{QTTextF1, QTTextF2, QTTextR1, QTTextR2, QTTextR3} << "45";
        // The angle is sent trimmed, and values such as 400 or -10 are sent as typed. An empty
        // angle or one with no number drops only the free rotation, and other checked transforms
        // still run.
        QTest::newRow("angle 45") << QStringList{"CheckBoxAT5"} << "45" << QList<int>{QTTextR3} << "45";
        QTest::newRow("angle with blanks") << QStringList{"CheckBoxAT5"} << " 45 " << QList<int>{QTTextR3} << "45";
        QTest::newRow("angle 400") << QStringList{"CheckBoxAT5"} << "400" << QList<int>{QTTextR3} << "400";
        QTest::newRow("angle -10") << QStringList{"CheckBoxAT5"} << "-10" << QList<int>{QTTextR3} << "-10";
        QTest::newRow("angle empty") << QStringList{"CheckBoxAT5", "CheckBoxAT2"} << "" << QList<int>{QTTextF2} << "";
        QTest::newRow("angle not a number") << QStringList{"CheckBoxAT5"} << "abc" << QList<int>{} << "";
    }

    void applyRunsTheCheckedTransformsInOrder()
    {
        QFETCH(QStringList, checked);
        QFETCH(QString, angle);
        QFETCH(QList<int>, transforms);
        QFETCH(QString, sentAngle);
        PresetFixture f;
        ReadyToApply(f, 7);
        for (const QString &box : checked)
            f.Box(box).setChecked(true);
        f.Field("ValueFieldA13").setText(angle);
        // Clears again so that only the click's scripts are compared.
        f.runner.Clear();

        f.Button("ApplyButtonA1").click();
        QCOMPARE(f.runner.Scripts(), QList<int>{ScriptNumber::QTText} + transforms);
        const QVariantList settings = f.runner.ParametersOf(ScriptNumber::QTText);
        // QTText receives exactly the list that BuildTextTrackSettings makes for track 7, with the
        // track number first.
        QCOMPARE(settings, Texts(BuildTextTrackSettings(7, *f.window)));
        QCOMPARE(settings.first(), QVariant("7"));
        for (int script : transforms) {
            QVariantList expected{"7"};
            // Only the free rotation takes a second parameter, the angle.
            if (script == ScriptNumber::QTTextR3)
                expected << sentAngle;
            QCOMPARE(f.runner.ParametersOf(script), expected);
        }
    }

    // Before Set has found a text track, every script is sent track 0.
    void beforeAnyTextTrackTheTrackIsZero()
    {
        PresetFixture f;
        ReadyToApply(f, 0);
        f.Box("CheckBoxAT2").setChecked(true);
        f.Button("ApplyButtonA1").click();
        QCOMPARE(f.runner.ParametersOf(ScriptNumber::QTText).first(), QVariant("0"));
        QCOMPARE(f.runner.ParametersOf(ScriptNumber::QTTextF2), QVariantList{"0"});
    }

    // Each routine reads NthTrack, and the fifth the angle, when it is pushed.
    void routines_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("script");
        QTest::addColumn<QVariantList>("parameters");
        QTest::newRow("flip horizontally") << "TrackButton1" << ScriptNumber::QTTextF1 << QVariantList{"3"};
        QTest::newRow("flip vertically") << "TrackButton2" << ScriptNumber::QTTextF2 << QVariantList{"3"};
        QTest::newRow("rotate left") << "TrackButton3" << ScriptNumber::QTTextR1 << QVariantList{"3"};
        QTest::newRow("rotate right") << "TrackButton4" << ScriptNumber::QTTextR2 << QVariantList{"3"};
        // The angle field holds " 45\t ", so tabs as well as blanks must be trimmed.
        QTest::newRow("rotate by the trimmed angle") << "TrackButton5" << ScriptNumber::QTTextR3
                                                     << QVariantList{"3", "45"};
    }

    void routines()
    {
        QFETCH(QString, button);
        QFETCH(int, script);
        QFETCH(QVariantList, parameters);
        PresetFixture f;
        f.window->NthTrack = 3;
        f.Field("ValueFieldA13").setText(" 45\t ");
        f.runner.Clear();
        // No preset or enabled editor is set up here, and the press must still succeed.
        QVERIFY(f.window->Press(button));
        QCOMPARE(f.runner.Scripts(), QList<int>{script});
        QCOMPARE(f.runner.ParametersOf(script), parameters);
    }

    // The four menu commands push the first four routines and return false;
    // no menu item of theirs exists to invoke them.
    void menuCommands_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("script");
        QTest::newRow("TrackFlipH") << "TrackFlipH" << ScriptNumber::QTTextF1;
        QTest::newRow("TrackFlipV") << "TrackFlipV" << ScriptNumber::QTTextF2;
        QTest::newRow("TrackRL") << "TrackRL" << ScriptNumber::QTTextR1;
        QTest::newRow("TrackRR") << "TrackRR" << ScriptNumber::QTTextR2;
    }

    void menuCommands()
    {
        QFETCH(QString, item);
        QFETCH(int, script);
        PresetFixture f;
        f.window->NthTrack = 2;
        f.runner.Clear();
        // Maps each item name to its handler so that a row can call the handler directly through a
        // member pointer.
        const std::map<QString, bool (Apply::*)()> handlers{
            {"TrackFlipH", &Apply::_TrackFlipH_Action},
            {"TrackFlipV", &Apply::_TrackFlipV_Action},
            {"TrackRL", &Apply::_TrackRL_Action},
            {"TrackRR", &Apply::_TrackRR_Action},
        };
        // Each handler must return false.
        QVERIFY(!(Handlers(f).*handlers.at(item))());
        QCOMPARE(f.runner.Scripts(), QList<int>{script});
        QCOMPARE(f.runner.ParametersOf(script), QVariantList{"2"});
        // No menu bar item of that name exists, which is why the handlers are called directly.
        QCOMPARE(MenuBar1::Shared().Item(item), nullptr);
    }
};

SHELL_TEST_MAIN(TestApply)
#include "tst_Apply.moc"

/*
 * Registers the scripts against one Viewer and CompiledScriptRunner, installs that runner, then
 * calls each script function directly with QString arguments and checks the text it answers. The
 * colour chooser is replaced by a lambda that records where it was started and returns
 * chooserAnswer, so Color16 runs without a dialog. initTestCase must run first, since every later
 * slot uses the registered, installed runner.
 */
#include "platform/scripts/CompiledScriptRunner.h"
#include "platform/scripts/Scripts.h"
#include "platform/scripts/SystemVersion.h"
#include "platform/viewer/Viewer.h"
#include "player/ScriptItems.h"
#include "player/ScriptReplies.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <QTest>

// The real scripts, run through the script items.
class TestScripts : public QObject
{
    Q_OBJECT

    Viewer viewer;
    CompiledScriptRunner runner;
    // What the chooser lambda returns; left empty, it stands for a cancelled choice.
    std::optional<Rgb16> chooserAnswer;
    // Set by the lambda, on each call, to the colour the script started the chooser at.
    std::optional<Rgb16> chooserStart;

private slots:
    void initTestCase()
    {
        RegisterScripts(runner, viewer, [this](Rgb16 start) {
            chooserStart = start;
            return chooserAnswer;
        });
        InstallScriptRunner(&runner);
    }

    void osVersionIsTheKernelsDottedNumbers()
    {
        const QString version = OSVersion({});
        // One or more dot-separated groups of digits, such as 23.1.0, and nothing else.
        QVERIFY(QRegularExpression("^\\d+(\\.\\d+)+$").match(version).hasMatch());
        QVERIFY(QSysInfo::kernelVersion().startsWith(version));
        QVERIFY(!IsMacOSX106(version));
    }

    void playerVersionsAreTheViewers()
    {
        QCOMPARE(QTVersion({}), QString(TAMBRELIX_VERSION));
        QCOMPARE(QTVersion7({}), QString(TAMBRELIX_VERSION));
    }

    void windowCountAndClosingWithNoMovieOpen()
    {
        QCOMPARE(QTWinCount({}), QString("0"));
        QTCloseAll({});
        QTQuit({});
        QCOMPARE(QTWinCount({}), QString("0"));
    }

    void movieScriptsAnswerAsAPlayerWithNoMovie()
    {
        QCOMPARE(QTTrackType({}), QString());
        QCOMPARE(QTLayer2({QString("1")}), QString());
        QTText(QVariantList(24, QString("1")));
        QCOMPARE(QTWinCount({}), QString("0"));
    }

    void color16StartsAtTheGivenColourAndAnswersItsChoice()
    {
        chooserAnswer = Rgb16{65535, 0, 13107};
        // 32896 is in range and reaches the chooser unchanged; the answer comes back as three
        // comma-joined numbers.
        QCOMPARE(Color16({QString("65535"), QString("0"), QString("32896")}), QString("65535,0,13107"));
        QCOMPARE(chooserStart, (Rgb16{65535, 0, 32896}));

        // Out-of-range and unreadable components are kept within 0 to 65535.
        Color16({QString("70000"), QString("-5"), QString("x")});
        // 70000 is clamped to 65535, -5 to 0, and the unreadable x reads as 0.
        QCOMPARE(chooserStart, (Rgb16{65535, 0, 0}));

        chooserAnswer.reset();
        // With no answer, as when the chooser is cancelled, the script answers an empty text.
        QCOMPARE(Color16({QString("1"), QString("2"), QString("3")}), QString());
    }

    void runnerGivesAnEmptyTextForAnUnknownScriptOrCall()
    {
        QCOMPARE(runner.RunWithResult(12345), QString());
        QCOMPARE(runner.CompleteWithResult(999), QString());
    }
};

QTEST_MAIN(TestScripts)
#include "tst_Scripts.moc"

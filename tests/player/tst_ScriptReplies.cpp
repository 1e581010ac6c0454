/*
 * Tests the free functions that read script replies: two version checks, the removal of dots from
 * a version text, the search for the last text track in a list of track types, the split of a
 * colour reply and the window count. Each function is driven by a table of reply texts and the
 * value it must return, including empty replies and stray blanks or line ends.
 */
#include "player/ScriptReplies.h"

#include <QTest>

#include <limits>

class TestScriptReplies : public QObject
{
    Q_OBJECT

private slots:
    void systemVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("isMacOSX106");
        // Any 10.6 release is accepted, with or without a patch number, even one of two digits;
        // other versions are not.
        QTest::newRow("10.6.8") << "10.6.8" << true;
        QTest::newRow("10.6") << "10.6" << true;
        QTest::newRow("10.6.12") << "10.6.12" << true;
        QTest::newRow("10.5.8") << "10.5.8" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("linux") << "6.1.0" << false;
    }
    void systemVersion()
    {
        QFETCH(QString, version);
        QFETCH(bool, isMacOSX106);
        QCOMPARE(IsMacOSX106(version), isMacOSX106);
    }

    void player7Version_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("accepted");
        // Accepted versions run from 7.4 through the 7.8 releases, so 7.3.9 and 7.9 both fall
        // outside.
        QTest::newRow("7.4") << "7.4" << true;
        QTest::newRow("7.6.6") << "7.6.6" << true;
        QTest::newRow("7.8.1") << "7.8.1" << true;
        QTest::newRow("7.3.9") << "7.3.9" << false;
        QTest::newRow("7.9") << "7.9" << false;
        QTest::newRow("10.0") << "10.0" << false;
        QTest::newRow("empty") << "" << false;
    }
    void player7Version()
    {
        QFETCH(QString, version);
        QFETCH(bool, accepted);
        QCOMPARE(IsAcceptedPlayer7Version(version), accepted);
    }

    void versionDigitsDropOnlyTheDots()
    {
        QCOMPARE(VersionDigits("7.6.6"), QString("766"));
        // Only the dots are removed; leading and trailing blanks stay.
        QCOMPARE(VersionDigits(" 1.2 "), QString(" 12 "));
    }

    void textTrack_data()
    {
        QTest::addColumn<QString>("trackTypes");
        QTest::addColumn<int>("track");
        // The result is the 1-based position of the last entry that reads "text", and 0 when there
        // is none.
        QTest::newRow("second and fourth") << "video,text,sound,text" << 4;
        // Blanks around an entry and the single blank in "te xt" still match, giving track 4; with
        // "t e xt" the last match is the second entry.
        QTest::newRow("blanks around and one inside") << "video, text ,sound,te xt" << 4;
        QTest::newRow("two blanks inside") << "video, text ,sound,t e xt" << 2;
        QTest::newRow("line end around") << "video,text\n" << 2;
        QTest::newRow("none") << "video,sound" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("case is ignored") << "video,Text,sound" << 2;
    }
    void textTrack()
    {
        QFETCH(QString, trackTypes);
        QFETCH(int, track);
        QCOMPARE(LastTextTrack(trackTypes), track);
    }

    void colorComponents_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("components");
        QTest::newRow("plain") << "65535,0,32896" << QStringList{"65535", "0", "32896"};
        // Blanks and line ends anywhere are dropped before the split. The result always has three
        // entries, padded with empty texts when the reply is short or cancelled.
        QTest::newRow("blanks around and inside") << " 65 535 , 0 ,3 28 96\n" << QStringList{"65535", "0", "32896"};
        QTest::newRow("short") << "1,2" << QStringList{"1", "2", ""};
        QTest::newRow("cancelled") << "" << QStringList{"", "", ""};
    }
    void colorComponents()
    {
        QFETCH(QString, reply);
        QFETCH(QStringList, components);
        const auto read = ColorComponents(reply);
        QCOMPARE(QStringList(read.begin(), read.end()), components);
    }

    void windowCount_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<double>("count");
        // The count is read as a double from the leading number, and any trailing text is ignored.
        // No number gives 0, while values beyond int, fractions and negatives are kept.
        QTest::newRow("blank and line end") << " 2\n" << 2.0;
        QTest::newRow("not a number") << "x" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("number then text") << "3 windows" << 3.0;
        QTest::newRow("beyond any int") << "99999999999" << 99999999999.0;
        QTest::newRow("a fraction") << "0.5" << 0.5;
        QTest::newRow("negative") << "-1" << -1.0;
    }
    void windowCount()
    {
        QFETCH(QString, reply);
        QFETCH(double, count);
        QCOMPARE(WindowCountFromReply(reply), count);
    }
};

QTEST_GUILESS_MAIN(TestScriptReplies)
#include "tst_ScriptReplies.moc"

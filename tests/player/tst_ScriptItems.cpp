/*
 * Tests the script item wrappers: each one sends its script number to the script runner and, if it
 * is a function, returns the runner's reply. A table lists every item with its script number and
 * whether it returns a result. The same rows drive a parameterless case and a two-parameter case,
 * each checked against the calls that a RecordingScriptRunner records. A last case checks which
 * parameter operation each value type gets.
 */
#include "player/ScriptItems.h"
#include "tests/support/RecordingScriptRunner.h"

#include <QTest>

#include <functional>

using Item = std::function<QString(const QVariantList &)>;
// Registers the callable type so a QTest column and QFETCH can hold it.
Q_DECLARE_METATYPE(Item)

namespace {
// Wraps a command, which returns nothing, as an Item that returns an empty QString, so commands
// and functions share one column type and one check.
Item Command(void (*item)(const QVariantList &))
{
    return [item](const QVariantList &parameters) {
        item(parameters);
        return QString();
    };
}
} // namespace

class TestScriptItems : public QObject
{
    Q_OBJECT

private slots:
    void items_data()
    {
        QTest::addColumn<Item>("item");
        QTest::addColumn<int>("script");
        QTest::addColumn<bool>("isFunction");
        // Rows marked true expect RunWithResult or CompleteWithResult and the reply back; rows
        // marked false expect Run or Complete and an empty result.
        QTest::newRow("Color16") << Item(Color16) << 169 << true;
        QTest::newRow("OSVersion") << Item(OSVersion) << 171 << true;
        QTest::newRow("QTCloseAll") << Command(QTCloseAll) << 172 << false;
        QTest::newRow("QTCloseAll2") << Command(QTCloseAll2) << 173 << false;
        QTest::newRow("QTCloseSave") << Command(QTCloseSave) << 174 << false;
        QTest::newRow("QTLayer") << Command(QTLayer) << 175 << false;
        QTest::newRow("QTLayer1") << Command(QTLayer1) << 176 << false;
        QTest::newRow("QTLayer2") << Item(QTLayer2) << 177 << true;
        QTest::newRow("QTQuit") << Command(QTQuit) << 180 << false;
        QTest::newRow("QTText") << Command(QTText) << 181 << false;
        QTest::newRow("QTTextCopy") << Command(QTTextCopy) << 184 << false;
        QTest::newRow("QTTextF1") << Command(QTTextF1) << 186 << false;
        QTest::newRow("QTTextF2") << Command(QTTextF2) << 187 << false;
        QTest::newRow("QTTextR1") << Command(QTTextR1) << 188 << false;
        QTest::newRow("QTTextR2") << Command(QTTextR2) << 189 << false;
        QTest::newRow("QTTextR3") << Command(QTTextR3) << 190 << false;
        QTest::newRow("QTTrackType") << Item(QTTrackType) << 191 << true;
        QTest::newRow("QTVersion") << Item(QTVersion) << 193 << true;
        QTest::newRow("QTVersion7") << Item(QTVersion7) << 194 << true;
        QTest::newRow("QTWinCount") << Item(QTWinCount) << 195 << true;
    }

    // An empty list runs the script through the parameterless operation.
    void items()
    {
        QFETCH(Item, item);
        QFETCH(int, script);
        QFETCH(bool, isFunction);
        RecordingScriptRunner runner;
        // The reply has a leading blank and a line end, which shows that functions pass it back
        // untrimmed.
        runner.Answer(script, " reply\n");

        const QString result = item({});
        // With no parameters, exactly one call is made.
        QCOMPARE(runner.Calls().size(), 1);
        QCOMPARE(runner.Calls()[0].script, script);
        QCOMPARE(runner.Calls()[0].operation, isFunction ? QString("RunWithResult") : QString("Run"));
        QCOMPARE(result, isFunction ? QString(" reply\n") : QString());
    }

    // A list runs a started call with each element in order, then completes it.
    void items_withParameters_data() { items_data(); }
    void items_withParameters()
    {
        QFETCH(Item, item);
        QFETCH(int, script);
        QFETCH(bool, isFunction);
        RecordingScriptRunner runner;
        runner.Answer(script, "7, 8 ");

        // The second parameter has blanks around it and inside it, which shows that text
        // parameters go through unchanged.
        const QString result = item({QString("3"), QString(" a b ")});
        const QList<RecordingScriptRunner::Call> &calls = runner.Calls();
        // StartCall, one AddTextParameter for each element, then the completing call make four
        // calls for two elements.
        QCOMPARE(calls.size(), 4);
        for (const auto &call : calls)
            QCOMPARE(call.script, script);
        QCOMPARE(calls[0].operation, QString("StartCall"));
        QCOMPARE(calls[1].operation, QString("AddTextParameter"));
        QCOMPARE(calls[1].parameters, QVariantList{QString("3")});
        QCOMPARE(calls[2].parameters, QVariantList{QString(" a b ")});
        QCOMPARE(calls[3].operation, isFunction ? QString("CompleteWithResult") : QString("Complete"));
        QCOMPARE(result, isFunction ? QString("7, 8 ") : QString());
    }

    void integersGoAsIntegersAndEverythingElseAsText()
    {
        RecordingScriptRunner runner;
        // Only the qint32 goes as an integer parameter; the bool, the double and the qint64 are
        // each turned into text: "true", "1.5" and "5".
        QTText({QVariant(qint32(3)), QVariant(true), QVariant(1.5), QVariant(qint64(5)), QString("x")});
        QStringList operations;
        QVariantList values;
        for (const auto &call : runner.Calls()) {
            operations << call.operation;
            // value(0) gives an invalid QVariant for StartCall and Complete, which carry no
            // parameter, so values stays aligned with operations.
            values << call.parameters.value(0);
        }
        QCOMPARE(operations, QStringList({"StartCall", "AddIntegerParameter", "AddTextParameter", "AddTextParameter",
                                          "AddTextParameter", "AddTextParameter", "Complete"}));
        QCOMPARE(values[1].typeId(), int(QMetaType::Int));
        QCOMPARE(values[1].toInt(), 3);
        QCOMPARE(values[2], QVariant(QString("true")));
        QCOMPARE(values[3], QVariant(QString("1.5")));
        QCOMPARE(values[4], QVariant(QString("5")));
        QCOMPARE(values[5], QVariant(QString("x")));
    }
};

QTEST_GUILESS_MAIN(TestScriptItems)
#include "tst_ScriptItems.moc"

/*
 * Checks ScreenComponent, which turns a stored colour component written as text, on a 0 to 65535
 * scale, into a 0 to 255 screen value.
 */
#include "common/ScreenComponent.h"

#include <QTest>

// How a stored 16-bit colour component is drawn on screen.
class TestScreenComponent : public QObject
{
    Q_OBJECT

private slots:
    void screenComponent_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<int>("screen");
        QTest::newRow("top") << "65535" << 255;
        // The mapping is not linear: 32896, about half of 65535, gives 181 rather than 128, and
        // 13107, a fifth, gives 114.
        QTest::newRow("half") << "32896" << 181;
        QTest::newRow("grey") << "13107" << 114;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("no number") << "abc" << 0;
        // Text after the number is ignored. Values outside 0 to 65535 are clamped to 0 or 255.
        QTest::newRow("number then blank") << "400 " << 20;
        QTest::newRow("above the range") << "99999" << 255;
        QTest::newRow("below the range") << "-5" << 0;
    }

    void screenComponent()
    {
        QFETCH(QString, store);
        QFETCH(int, screen);
        QCOMPARE(ScreenComponent(store), screen);
    }

};

QTEST_GUILESS_MAIN(TestScreenComponent)
#include "tst_ScreenComponent.moc"

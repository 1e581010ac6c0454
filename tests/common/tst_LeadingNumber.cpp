#include "common/LeadingNumber.h"

#include <QTest>

class TestLeadingNumber : public QObject
{
    Q_OBJECT

private slots:
    void readsTheNumberATextBeginsWith_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("no number") << "abc" << 0.0;
        QTest::newRow("digits then text") << "12abc" << 12.0;
        QTest::newRow("negative fraction") << "-3.5x" << -3.5;
        QTest::newRow("one point zero") << "1.0" << 1.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("plus sign") << "+4" << 4.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("dangling exponent") << "1e" << 1.0;
        QTest::newRow("sign alone") << "-" << 0.0;
        QTest::newRow("point alone") << "." << 0.0;
        QTest::newRow("trailing line end") << "2\n" << 2.0;
    }

    void readsTheNumberATextBeginsWith()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(LeadingNumber(text), expected);
    }

    void ignoresTheUsersLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German));
        setlocale(LC_ALL, "de_DE.UTF-8");
        QCOMPARE(LeadingNumber("2.5"), 2.5);
        setlocale(LC_ALL, "C");
        QLocale::setDefault(QLocale::c());
    }
};

QTEST_GUILESS_MAIN(TestLeadingNumber)
#include "tst_LeadingNumber.moc"

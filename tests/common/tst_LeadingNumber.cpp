/*
 * Checks LeadingNumber, which reads the number a text starts with and gives 0 when there is none,
 * and IsNumber, which accepts a text only when it is one number with optional blanks at both ends.
 * Each data function builds a table of cases, and Qt Test runs the test function of the same name
 * once for each row. The last test switches both Qt's default locale and the C library locale to
 * German before reading, then sets both back to C.
 */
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
        // An empty text and a text with no leading number both read as 0, so a result of 0 cannot
        // tell a real zero from no number at all.
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("no number") << "abc" << 0.0;
        QTest::newRow("digits then text") << "12abc" << 12.0;
        QTest::newRow("negative fraction") << "-3.5x" << -3.5;
        QTest::newRow("one point zero") << "1.0" << 1.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("plus sign") << "+4" << 4.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        // A trailing e with no digits after it is dropped and the mantissa kept, so 1e reads as 1.
        // A lone sign or a lone point reads as 0.
        QTest::newRow("dangling exponent") << "1e" << 1.0;
        QTest::newRow("sign alone") << "-" << 0.0;
        QTest::newRow("point alone") << "." << 0.0;
        // The line end after the digits ends the number like any other text.
        QTest::newRow("trailing line end") << "2\n" << 2.0;
    }

    void readsTheNumberATextBeginsWith()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        // QCOMPARE compares doubles with a fuzzy check, but every expected value here is exact in
        // binary anyway.
        QCOMPARE(LeadingNumber(text), expected);
    }

    // A number test for typed texts: one number, blanks at the ends allowed.
    void isNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("whole") << "12" << true;
        QTest::newRow("fraction") << "0.5" << true;
        QTest::newRow("negative") << "-3" << true;
        QTest::newRow("exponent") << "1e3" << true;
        QTest::newRow("blanks around") << "  45.5 " << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks only") << "   " << false;
        QTest::newRow("no number") << "abc" << false;
        // LeadingNumber reads 12 from this text, yet the whole text is not one number, so IsNumber
        // must reject it.
        QTest::newRow("number then text") << "12abc" << false;
        QTest::newRow("blank inside") << "1 2" << false;
        QTest::newRow("sign alone") << "-" << false;
        QTest::newRow("point alone") << "." << false;
        // LeadingNumber reads this text as 1, but IsNumber refuses it, so the two functions
        // disagree on a dangling exponent.
        QTest::newRow("dangling exponent") << "1e" << false;
    }

    void isNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(IsNumber(text), expected);
    }

    void ignoresTheUsersLocale()
    {
        // German writes decimals with a comma. The expected 2.5 shows that the point is still read
        // as the decimal separator under both locales.
        QLocale::setDefault(QLocale(QLocale::German));
        setlocale(LC_ALL, "de_DE.UTF-8");
        QCOMPARE(LeadingNumber("2.5"), 2.5);
        // Restores both locales so later tests in the process are unaffected. If the QCOMPARE
        // above fails, it returns early and these lines never run.
        setlocale(LC_ALL, "C");
        QLocale::setDefault(QLocale::c());
    }
};

QTEST_GUILESS_MAIN(TestLeadingNumber)
#include "tst_LeadingNumber.moc"

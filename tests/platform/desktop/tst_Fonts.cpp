#include "platform/desktop/Fonts.h"

#include <QGuiApplication>
#include <QTest>

class TestFonts : public QObject
{
    Q_OBJECT

private slots:
    void plainFamilyNames_data()
    {
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("foundry tags") << QStringList{"D050000L [urw]", "D050000L [URW ]", "DejaVu Sans"}
                                      << QStringList{"D050000L", "DejaVu Sans"};
        QTest::newRow("a tag and the plain name") << QStringList{"Nimbus Sans", "Nimbus Sans [UKWN]", "Abc"}
                                                  << QStringList{"Nimbus Sans", "Abc"};
        QTest::newRow("brackets inside a name") << QStringList{"Font [x] Sans", "Serif"}
                                                << QStringList{"Font [x] Sans", "Serif"};
    }
    void plainFamilyNames()
    {
        QFETCH(QStringList, families);
        QFETCH(QStringList, names);
        QCOMPARE(PlainFamilyNames(families), names);
    }

    // The system draws a font that is not installed in one that is.
    void substitutes()
    {
        QCOMPARE(SubstituteFontFamily("Times"), "DejaVu Serif");
        QCOMPARE(SubstituteFontFamily("Helvetica"), "DejaVu Sans");
        QCOMPARE(SubstituteFontFamily("DejaVu Sans Mono"), "DejaVu Sans Mono");
        QVERIFY(InstalledFontFamilies().contains("DejaVu Serif"));
    }
};

QTEST_MAIN(TestFonts)
#include "tst_Fonts.moc"

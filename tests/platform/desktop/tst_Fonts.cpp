#include "platform/desktop/Fonts.h"

#include <QFontDatabase>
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

    // The system draws a font that is not installed in one that is, named as
    // the font list names it. The tests' font configuration draws
    // "Helvetica" in a family that two foundries make, which the font
    // database tags with a foundry.
    void substitutes_data()
    {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("substitute");
        QTest::newRow("plain family") << "Times" << "DejaVu Serif";
        QTest::newRow("family tagged with its foundry") << "Helvetica" << "Nimbus Sans";
        QTest::newRow("installed") << "DejaVu Sans Mono" << "DejaVu Sans Mono";
        QTest::newRow("unknown") << "No Such Font" << "DejaVu Sans";
    }
    void substitutes()
    {
        QFETCH(QString, font);
        QFETCH(QString, substitute);
        QCOMPARE(SubstituteFontFamily(font), substitute);
        QVERIFY(InstalledFontFamilies().contains(substitute));
    }

    // The test above covers a tagged family only while the font database
    // really tags it.
    void fontDatabaseTagsTheFamilyOfTwoFoundries()
    {
        const QStringList families = QFontDatabase::families();
        QVERIFY2(families.contains("Nimbus Sans [urw]"), qPrintable(families.join(", ")));
        QCOMPARE(InstalledFontFamilies().count("Nimbus Sans"), 1);
    }
};

QTEST_MAIN(TestFonts)
#include "tst_Fonts.moc"

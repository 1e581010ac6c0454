#include "platform/desktop/Paths.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestPaths : public QObject
{
    Q_OBJECT

private slots:
    // Wherever the Desktop is asked for, a home without one gives the home
    // folder itself, never a path that names nothing.
    void desktopFallsBackToTheHomeFolder()
    {
        QTemporaryDir home;
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(".config").toUtf8());
        QCOMPARE(DesktopFolder(), home.path());
        QVERIFY(QDir(home.path()).mkdir("Desktop"));
        QCOMPARE(DesktopFolder(), home.filePath("Desktop"));
    }
};

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_Paths.moc"

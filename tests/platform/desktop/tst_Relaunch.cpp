/*
 * Runs the relaunch helper as a separate process, found in the resources folder named by an
 * environment variable. It checks that the helper waits for a given process id to end before it
 * starts the command. It also checks that arguments the helper cannot use make it exit with code
 * 2.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The relaunch helper in the bundle's resources: it waits for a process to
// end, then starts a program.
class TestRelaunch : public QObject
{
    Q_OBJECT

    QString helper = QDir(qEnvironmentVariable("TAMBRELIX_RESOURCES")).filePath("Relaunch.app");

private slots:
    void startsTheProgramOnlyAfterTheProcessEnded()
    {
        QTemporaryDir folder;
        const QString marker = folder.filePath("started");
        // Runs until its input ends, however long the checks below take.
        QProcess running;
        // cat blocks on its open input, so it stays alive until that input is closed.
        running.start("cat");
        QVERIFY(running.waitForStarted());

        QProcess relaunch;
        relaunch.start(helper, {QString::number(running.processId()), "touch", marker});
        QVERIFY(relaunch.waitForStarted());
        // A 300 ms pause gives a helper that does not wait time to start the command early.
        QTest::qWait(300);
        QVERIFY(!QFile::exists(marker));
        QCOMPARE(relaunch.state(), QProcess::Running);

        // Closing cat's input ends cat, which is the event the helper waits for.
        running.closeWriteChannel();
        QVERIFY(running.waitForFinished());
        // The helper exits with 0 once it has started the command.
        QVERIFY(relaunch.waitForFinished(30000));
        QCOMPARE(relaunch.exitCode(), 0);
        // Polls the marker, because touch can finish after the helper has exited.
        QTRY_VERIFY(QFile::exists(marker));
    }

    void refusesArgumentsItCannotUse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // The rows are: no arguments, a process id without a program, and a process id that is not
        // a number.
        QTest::newRow("none") << QStringList();
        QTest::newRow("no program") << QStringList{"1"};
        QTest::newRow("not a process id") << QStringList{"abc", "touch"};
    }
    void refusesArgumentsItCannotUse()
    {
        QFETCH(QStringList, arguments);
        QProcess relaunch;
        relaunch.start(helper, arguments);
        QVERIFY(relaunch.waitForFinished(5000));
        QCOMPARE(relaunch.exitCode(), 2);
    }
};

QTEST_GUILESS_MAIN(TestRelaunch)
#include "tst_Relaunch.moc"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>

namespace {

// A test that records its own process id and a program's that it starts
// into the file given, one a line, then waits for that program.
const QString StartsAProgram = "echo $$ >>\"$1\"; sleep 1000 & echo $! >>\"$1\"; wait";

bool IsGone(qint64 pid)
{
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

QList<qint64> ProcessIds(const QString &path)
{
    QFile file(path);
    QList<qint64> pids;
    if (!file.open(QIODevice::ReadOnly))
        return pids;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            pids.append(line.toLongLong());
    }
    return pids;
}

} // namespace

// The launcher that runs every test: a test's outcome passes through it,
// and the programs a test starts end with the test.
class TestTestLauncher : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    QString pidFile;

    void start(QProcess &process, const QStringList &launched)
    {
        process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        process.start(TEST_LAUNCHER, launched);
        QVERIFY(process.waitForStarted());
    }

private slots:
    void init()
    {
        pidFile = folder.filePath(QTest::currentTestFunction() + QString(QTest::currentDataTag()).remove(' '));
    }

    void passesTheOutcomeOn_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QProcess::ExitStatus>("status");
        QTest::addColumn<int>("code");
        QTest::newRow("exit code") << "exit 3" << QProcess::NormalExit << 3;
        QTest::newRow("crash") << "kill -SEGV $$" << QProcess::CrashExit << int(SIGSEGV);
        QTest::newRow("no such program") << "" << QProcess::NormalExit << 127;
    }
    void passesTheOutcomeOn()
    {
        QFETCH(QString, script);
        QFETCH(QProcess::ExitStatus, status);
        QFETCH(int, code);
        QProcess launcher;
        start(launcher, script.isEmpty() ? QStringList{folder.filePath("missing")} : QStringList{"sh", "-c", script});
        QVERIFY(launcher.waitForFinished(30000));
        QCOMPARE(launcher.exitStatus(), status);
        QCOMPARE(launcher.exitCode(), code);
    }

    // Started in the background, and detached in a session of their own.
    void programsLeftRunningEndWithTheTest()
    {
        QProcess launcher;
        start(launcher, {"sh", "-c", "sleep 1000 & echo $! >>\"$0\"; (setsid sleep 1000 & echo $! >>\"$0\"); exit 4",
                         pidFile});
        QVERIFY(launcher.waitForFinished(30000));
        QCOMPARE(launcher.exitCode(), 4);
        const QList<qint64> pids = ProcessIds(pidFile);
        QCOMPARE(pids.size(), 2);
        for (qint64 pid : pids)
            QVERIFY2(IsGone(pid), qPrintable(QString::number(pid)));
    }

    // Whoever started the launcher (CTest) killed, or the launcher itself
    // killed (CTest's time limit): neither can be caught.
    void theTestEndsWhenKilled_data()
    {
        QTest::addColumn<bool>("starterKilled");
        QTest::newRow("starter killed") << true;
        QTest::newRow("launcher killed") << false;
    }
    void theTestEndsWhenKilled()
    {
        QFETCH(bool, starterKilled);
        const QStringList test{"sh", "-c", StartsAProgram, "sh", pidFile};
        QProcess process;
        if (starterKilled) {
            // The starter goes on after the launcher, so it stays its parent.
            process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
            process.start("sh", QStringList{"-c", "\"$@\"; :", "sh", TEST_LAUNCHER} + test);
            QVERIFY(process.waitForStarted());
        } else {
            start(process, test);
        }
        QTRY_COMPARE_WITH_TIMEOUT(ProcessIds(pidFile).size(), 2, 30000);
        process.kill();
        QVERIFY(process.waitForFinished(30000));
        for (qint64 pid : ProcessIds(pidFile))
            QTRY_VERIFY2_WITH_TIMEOUT(IsGone(pid), qPrintable(QString::number(pid)), 30000);
    }
};

QTEST_GUILESS_MAIN(TestTestLauncher)
#include "tst_TestLauncher.moc"

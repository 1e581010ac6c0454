#include "tests/support/BuiltProgram.h"

#include "platform/desktop/InstanceChannel.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <iterator>

namespace {

// Everything in a folder as it stands: each item's kind, size, time of last
// change and content.
QMap<QString, QString> Snapshot(const QString &folder)
{
    QMap<QString, QString> items;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QString state = QString("%1 %2 %3").arg(info.isDir() ? "folder" : "file").arg(info.size())
                            .arg(info.lastModified().toMSecsSinceEpoch());
        QFile file(info.filePath());
        if (info.isFile() && file.open(QIODevice::ReadOnly))
            state += " " + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        items.insert(QDir(folder).relativeFilePath(info.filePath()), state);
    }
    return items;
}

// The process id that the data folder's lock names, 0 without a lock.
qint64 LockHolder(const QString &folder)
{
    QFile lock(QDir(folder).filePath(".lock"));
    if (!lock.open(QIODevice::ReadOnly))
        return 0;
    return lock.readLine().trimmed().toLongLong();
}

} // namespace

// One program per data folder, with the built program started as a user
// starts it, each start on the data home of its test.
class TestOneProgram : public QObject
{
    Q_OBJECT

    QTemporaryDir home;

    QString DataFolder() const { return home.filePath("Tambrelix"); }

    // Waits until the program holds the data folder and answers a later
    // start, which it does once its opening has run.
    bool Answers(const QProcess &program)
    {
        return QTest::qWaitFor([&] {
            return LockHolder(DataFolder()) == program.processId()
                && InstanceChannel::AskToComeForward(DataFolder(), 5000);
        }, 60000);
    }

    bool StartFirst(QProcess &program)
    {
        return StartBuiltProgram(program, home.path()) && Answers(program);
    }

private slots:
    void cleanup()
    {
        QDir(DataFolder()).removeRecursively();
    }

    // A second start brings the first one forward and ends without making
    // or changing anything in the data folder.
    void aSecondStartHandsOverAndLeavesTheDataAsItIs()
    {
        QProcess first;
        QVERIFY(StartFirst(first));
        QVERIFY(QFile::exists(QDir(DataFolder()).filePath("Tambrelix")));
        const QMap<QString, QString> before = Snapshot(DataFolder());
        QVERIFY(before.contains("Preferences.txt") && before.contains(".lock"));

        QProcess second;
        QVERIFY(StartBuiltProgram(second, home.path()));
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(Snapshot(DataFolder()), before);
        QCOMPARE(first.state(), QProcess::Running);
        QCOMPARE(LockHolder(DataFolder()), first.processId());

        first.terminate();
        QVERIFY(first.waitForFinished(60000));
    }

    // A program killed outright leaves its lock (and its socket) behind: the
    // next start takes over both, and a start after it reaches it.
    void aLockLeftByAKilledProgramDoesNotStopTheNextStart()
    {
        QProcess killed;
        QVERIFY(StartFirst(killed));
        // The socket is in the user's runtime folder, which the session's
        // end empties, not among the temporary files.
        const QDir runtime(qEnvironmentVariable("XDG_RUNTIME_DIR"));
        QVERIFY(!runtime.path().isEmpty() && runtime.exists());
        QCOMPARE(runtime.entryList({"tambrelix-*"}, QDir::System).size(), 1);
        QCOMPARE(QDir::temp().entryList({"tambrelix-*"}, QDir::System), QStringList());
        const qint64 killedId = killed.processId();
        killed.kill();
        QVERIFY(killed.waitForFinished(60000));
        QCOMPARE(LockHolder(DataFolder()), killedId);

        QProcess next;
        QVERIFY(StartBuiltProgram(next, home.path()));
        QVERIFY(Answers(next));

        QProcess later;
        QVERIFY(StartBuiltProgram(later, home.path()));
        QVERIFY(later.waitForFinished(60000));
        QCOMPARE(later.exitCode(), 0);
        QCOMPARE(next.state(), QProcess::Running);

        next.terminate();
        QVERIFY(next.waitForFinished(60000));
    }

    // An empty lock file, as a crash or a full disk right after its making
    // leaves it, names no program: the start goes ahead.
    void anEmptyLockFileDoesNotStopAStart()
    {
        QVERIFY(QDir().mkpath(DataFolder()));
        QFile lock(QDir(DataFolder()).filePath(".lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.close();

        QProcess program;
        QVERIFY(StartFirst(program));
        program.terminate();
        QVERIFY(program.waitForFinished(60000));
    }

    // Starts a few tenths of a second apart, as from a double click and an
    // impatient user, end with one program: every later start hands over.
    void startsAFewTenthsApartLeaveOneProgram()
    {
        constexpr int kStarts = 4;
        QProcess starts[kStarts];
        for (QProcess &start : starts) {
            QVERIFY(StartBuiltProgram(start, home.path()));
            QTest::qWait(300);
        }
        QVERIFY(QTest::qWaitFor([&] {
            return std::count_if(std::begin(starts), std::end(starts),
                                 [](const QProcess &start) { return start.state() == QProcess::NotRunning; })
                   == kStarts - 1;
        }, 60000));
        QProcess *running = nullptr;
        for (QProcess &start : starts) {
            if (start.state() != QProcess::NotRunning) {
                running = &start;
                continue;
            }
            QCOMPARE(start.exitStatus(), QProcess::NormalExit);
            QCOMPARE(start.exitCode(), 0);
        }
        QVERIFY(running);
        QVERIFY(Answers(*running));
        running->terminate();
        QVERIFY(running->waitForFinished(60000));
    }
};

QTEST_GUILESS_MAIN(TestOneProgram)
#include "tst_OneProgram.moc"

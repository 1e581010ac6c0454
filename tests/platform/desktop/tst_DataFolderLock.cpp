#include "tests/support/ReadOnlyPath.h"

#include "platform/desktop/DataFolderLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace {

QString ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void Write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

// The data folder's lock: the kernel's lock on the lock file, whatever the
// file holds or whatever stands in its place.
class TestDataFolderLock : public QObject
{
    Q_OBJECT

    QTemporaryDir scratch;

    QString Folder() const { return scratch.filePath("Tambrelix"); }
    QString Lock() const { return DataFolderLock::LockFile(Folder()); }

private slots:
    void init()
    {
        QDir(Folder()).removeRecursively();
        QVERIFY(QDir().mkpath(Folder()));
    }

    // What a crash, a full disk, an older program or a user leaves in the
    // lock file's place names no program that holds it: the lock is taken,
    // a link's target is left as it was, and letting the lock go removes
    // the lock file.
    void whateverNoProgramHoldsIsTakenOver_data()
    {
        QTest::addColumn<QString>("left");
        QTest::newRow("nothing") << "nothing";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("random bytes") << "random";
        QTest::newRow("lines naming this running process") << "this process";
        QTest::newRow("dangling link") << "dangling link";
        QTest::newRow("link to a readable file") << "link";
        QTest::newRow("empty folder") << "folder";
        QTest::newRow("named pipe") << "pipe";
    }
    void whateverNoProgramHoldsIsTakenOver()
    {
        QFETCH(QString, left);
        const QString target = scratch.filePath("target");
        Write(target, "kept as it is\n");
        if (left == "empty")
            Write(Lock(), "");
        else if (left == "random")
            Write(Lock(), QByteArray::fromHex("9f00ff3a17c2e4b0000d0a7f"));
        else if (left == "this process")
            Write(Lock(), QByteArray::number(QCoreApplication::applicationPid()) + "\ntst_DataFolderLock\n"
                              + QSysInfo::machineHostName().toUtf8() + "\n");
        else if (left == "dangling link")
            QVERIFY(QFile::link(scratch.filePath("missing"), Lock()));
        else if (left == "link")
            QVERIFY(QFile::link(target, Lock()));
        else if (left == "folder")
            QVERIFY(QDir().mkdir(Lock()));
        else if (left == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(Lock()).constData(), 0644), 0);

        {
            DataFolderLock lock(Folder());
            QCOMPARE(lock.Take(), DataFolderLock::Result::Taken);
            const QFileInfo held(Lock());
            QVERIFY(held.isFile() && !held.isSymLink());
            QCOMPARE(ReadAll(Lock()), QString::number(QCoreApplication::applicationPid()) + "\n");
            QCOMPARE(DataFolderLock(Folder()).Take(), DataFolderLock::Result::HeldElsewhere);
        }
        QCOMPARE(Entries(Folder()), QStringList());
        QCOMPARE(ReadAll(target), "kept as it is\n");
    }

    // A lock held by another lock of this process or by another process is
    // never taken, and its file is left as it is; once its holder lets it
    // go or is killed, it is taken, whatever the holder left in the file.
    void aHeldLockIsTakenOnlyOnceItsHolderIsGone_data()
    {
        QTest::addColumn<bool>("otherProcess");
        QTest::newRow("another lock of this process") << false;
        QTest::newRow("another process, killed") << true;
    }
    void aHeldLockIsTakenOnlyOnceItsHolderIsGone()
    {
        QFETCH(bool, otherProcess);
        auto holder = std::make_unique<DataFolderLock>(Folder());
        QProcess other;
        if (otherProcess) {
            holder.reset();
            Write(Lock(), "held by another program\n");
            // Without a fork, killing the holder leaves no child that keeps the lock.
            other.start("flock", {"--exclusive", "--no-fork", Lock(), "sleep", "600"});
            QVERIFY(other.waitForStarted());
            // Held once flock(1) runs its command.
            QVERIFY(QTest::qWaitFor([&] {
                QProcess look;
                look.start("flock", {"--nonblock", Lock(), "true"});
                return look.waitForFinished() && look.exitCode() != 0;
            }, 10000));
        } else {
            QCOMPARE(holder->Take(), DataFolderLock::Result::Taken);
        }
        const QString before = ReadAll(Lock());

        DataFolderLock lock(Folder());
        QCOMPARE(lock.Take(), DataFolderLock::Result::HeldElsewhere);
        QCOMPARE(ReadAll(Lock()), before);
        QCOMPARE(Entries(Folder()), QStringList{".lock"});

        if (otherProcess) {
            other.kill();
            QVERIFY(other.waitForFinished());
            QCOMPARE(ReadAll(Lock()), before);
        } else {
            holder.reset();
        }
        QCOMPARE(lock.Take(), DataFolderLock::Result::Taken);
    }

    // Starts that meet the same leftover at the same moment end with exactly
    // one holder: one start never removes another's new lock file.
    void startsAtOnceTakeTheLockOnce_data()
    {
        QTest::addColumn<QString>("left");
        QTest::newRow("nothing") << "nothing";
        QTest::newRow("dangling link") << "dangling link";
        QTest::newRow("empty folder") << "folder";
    }
    void startsAtOnceTakeTheLockOnce()
    {
        QFETCH(QString, left);
        constexpr int kStarts = 8;
        for (int round = 0; round < 40; ++round) {
            QDir(Folder()).removeRecursively();
            QVERIFY(QDir().mkpath(Folder()));
            if (left == "dangling link")
                QVERIFY(QFile::link(scratch.filePath("missing"), Lock()));
            else if (left == "folder")
                QVERIFY(QDir().mkdir(Lock()));

            std::vector<std::unique_ptr<DataFolderLock>> locks;
            for (int i = 0; i < kStarts; ++i)
                locks.push_back(std::make_unique<DataFolderLock>(Folder()));
            std::vector<DataFolderLock::Result> results(kStarts);
            std::latch ready(kStarts);
            std::vector<std::thread> starts;
            for (int i = 0; i < kStarts; ++i) {
                starts.emplace_back([&, i] {
                    ready.arrive_and_wait();
                    results[size_t(i)] = locks[size_t(i)]->Take();
                });
            }
            for (std::thread &start : starts)
                start.join();
            QCOMPARE(std::count(results.begin(), results.end(), DataFolderLock::Result::Taken), 1);
            QCOMPARE(std::count(results.begin(), results.end(), DataFolderLock::Result::HeldElsewhere), kStarts - 1);
            QVERIFY(QFileInfo(Lock()).isFile());
        }
    }

    // What this user cannot take over is named, with why, and left as it was.
    void whatCannotBeTakenOverIsNamed_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("item"); // relative to the data folder
        QTest::newRow("folder with a file in it")
            << "full folder"
            << "The data folder could not be locked: its lock file is a folder, which cannot be removed: the folder "
               "is not empty. Nothing in the data folder was changed."
            << ".lock";
        QTest::newRow("read-only data folder without a lock file")
            << "read-only folder" << "The data folder could not be locked: the data folder cannot be written to."
            << "";
        QTest::newRow("read-only lock file in a read-only data folder")
            << "read-only both"
            << "The data folder is locked by a program that no longer runs, and its lock file cannot be removed: the "
               "data folder cannot be written to. Nothing in the data folder was changed."
            << ".lock";
    }
    void whatCannotBeTakenOverIsNamed()
    {
        QFETCH(QString, left);
        QFETCH(QString, error);
        QFETCH(QString, item);
        if (left == "full folder") {
            QVERIFY(QDir().mkdir(Lock()));
            Write(QDir(Lock()).filePath("kept"), "kept\n");
        }
        std::unique_ptr<ReadOnlyPath> readOnlyLock;
        std::unique_ptr<ReadOnlyPath> readOnly;
        if (left == "read-only both") {
            Write(Lock(), "left\n");
            readOnlyLock = std::make_unique<ReadOnlyPath>(Lock());
        }
        if (left.startsWith("read-only")) {
            readOnly = std::make_unique<ReadOnlyPath>(Folder());
            if (!readOnly->Holds() || (readOnlyLock && !readOnlyLock->Holds()))
                QSKIP("the data folder cannot be made read-only here");
        }
        const QStringList before = Entries(Folder());

        DataFolderLock lock(Folder());
        const DataFolderLock::Result result = lock.Take();
        readOnly.reset();
        readOnlyLock.reset();
        QCOMPARE(result, DataFolderLock::Result::Failed);
        QCOMPARE(lock.ErrorString(), error);
        QCOMPARE(lock.ErrorItem(), item.isEmpty() ? Folder() : QDir(Folder()).filePath(item));
        QCOMPARE(Entries(Folder()), before);
        if (left == "full folder")
            QCOMPARE(ReadAll(QDir(Lock()).filePath("kept")), "kept\n");
    }

    // A program that the holder starts (the relaunch helper, say) does not
    // get the lock with it, so it never outlives the holder.
    void aProgramStartedByTheHolderDoesNotHoldTheLock()
    {
        DataFolderLock lock(Folder());
        QCOMPARE(lock.Take(), DataFolderLock::Result::Taken);
        QProcess child;
        child.start("sleep", {"600"});
        QVERIFY(child.waitForStarted());
        // The lock file's descriptor is not the child's.
        QDir descriptors(QString("/proc/%1/fd").arg(child.processId()));
        for (const QFileInfo &descriptor : descriptors.entryInfoList(QDir::System | QDir::NoDotAndDotDot))
            QVERIFY2(descriptor.symLinkTarget() != Lock(), qPrintable(descriptor.filePath()));
        child.kill();
        QVERIFY(child.waitForFinished());
    }
};

QTEST_GUILESS_MAIN(TestDataFolderLock)
#include "tst_DataFolderLock.moc"

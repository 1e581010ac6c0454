#include "tests/shell/ShellFixture.h"
#include "tests/support/RecordingMessageBox.h"
#include "tests/support/ReadOnlyPath.h"
#include "tests/support/RecordingScriptRunner.h"

#include "app/Startup.h"
#include "mainwindow/Window1.h"
#include "platform/desktop/DataFolderLock.h"
#include "platform/desktop/InstanceChannel.h"
#include "platform/scripts/ScriptNumbers.h"
#include "presets/PresetTable.h"
#include "shell/MenuBar1.h"
#include "shell/Toolbar1.h"
#include "shell/WindowP.h"
#include "tracks/Window4.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSysInfo>

#include <future>
#include <optional>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList Tree(const QString &folder)
{
    QStringList items;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        items.append(QDir(folder).relativeFilePath(it.next()));
    items.sort();
    return items;
}

// What a program that ended left in its data folder's lock file: only the
// kernel's lock on the file tells whether a program holds it, never this.
const QByteArray kLeftInLock = "4242\nleft by a program that ended\n";

// The name of the user `id`, or the number when the user has none.
QString UserName(uid_t id)
{
    const passwd *user = ::getpwuid(id);
    return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(id);
}

// Runs what follows in its scope as another user than the superuser, where
// the tests run as the superuser; as anyone else it changes nothing.
class AsAnotherUser
{
public:
    static constexpr uid_t kUser = 65534;
    // A third user, neither the superuser nor the one the start runs as.
    static constexpr uid_t kThirdUser = 1000;

    AsAnotherUser() : switched_(::geteuid() == 0 && ::seteuid(kUser) == 0) {}
    ~AsAnotherUser()
    {
        if (switched_ && ::seteuid(0) != 0)
            qFatal("cannot return to the superuser");
    }
    AsAnotherUser(const AsAnotherUser &) = delete;
    AsAnotherUser &operator=(const AsAnotherUser &) = delete;

    bool Holds() const { return switched_; }

private:
    bool switched_;
};

} // namespace

// The application's opening: the data folder, the preset database and the
// failures that stop the program.
class TestStartup : public QObject
{
    Q_OBJECT

    RecordingScriptRunner runner;

private slots:
    void init()
    {
        runner.Answer(ScriptNumber::OSVersion, "6.1.0");
    }

    void firstRunMakesTheDataFolderAndAnEncryptedDatabase()
    {
        ShellFixture fixture;
        RecordingMessageBox boxes;
        App &app = TheApp();
        QVERIFY(app.Event_Open());

        QCOMPARE(app.AppTitle, "Tambrelix");
        QCOMPARE(app.dFdr, fixture.DataFolder());
        QCOMPARE(app.dFdr2, fixture.DataItem("Preferences.txt"));
        QCOMPARE(app.dFdr10, fixture.DataItem("Text"));
        QCOMPARE(app.dFdr11, fixture.DataItem("Preview"));
        QCOMPARE(Tree(fixture.DataFolder()),
                 QStringList({".lock", "Preferences.txt", "Preview", "Tambrelix", "Text"}));
        QCOMPARE(QFileInfo(app.dFdr2).size(), 0);
        QVERIFY(QFileInfo(app.dFdr10).isDir() && QFileInfo(app.dFdr11).isDir());
        QVERIFY(boxes.texts.isEmpty());
        QVERIFY(QApplication::quitOnLastWindowClosed());
        QCOMPARE(runner.Scripts(), QList<int>{ScriptNumber::OSVersion});

        // The table must be on disk at once, with no commit and no clean close.
        QFile file(fixture.DataItem("Tambrelix"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.read(16).startsWith("SQLite format 3"));
        const auto db = ShellFixture::OpenWithKey(fixture.DataItem("Tambrelix"));
        QVERIFY(db);
        const auto columns = db->SQLSelect("pragma table_info(Wmark)");
        QVERIFY(columns);
        QCOMPARE(columns->rows.size(), 43);
        const int name = columns->ColumnIndex("name");
        const int type = columns->ColumnIndex("type");
        QCOMPARE(columns->rows.first()[name], "ID");
        QCOMPARE(columns->rows[41][name] + " " + columns->rows[41][type], "theDate Date");
        QCOMPARE(columns->rows[42][name] + " " + columns->rows[42][type], "theTime Timestamp");
        QCOMPARE(db->SQLSelect("select count(*) from Wmark")->rows.first().first(), "0");
    }

    // What a first start killed at some moment leaves, and older builds'
    // leftovers: the next start makes what is missing, keeps what is there,
    // and has a preset table in which presets can be made.
    void aHalfMadeDataFolderIsCompleted_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<int>("presets");
        QTest::newRow("data folder only") << "folder" << 0;
        QTest::newRow("the killed start's lock") << "lock" << 0;
        QTest::newRow("settings file and Text") << "settings and Text" << 0;
        QTest::newRow("database being made") << "temporary database" << 0;
        QTest::newRow("empty database of an older build") << "empty database" << 0;
        QTest::newRow("database without its table") << "no table" << 0;
        QTest::newRow("first page of an older build's database, with its journal") << "cut short" << 0;
        QTest::newRow("database with presets, nothing else") << "presets" << 2;
    }
    void aHalfMadeDataFolderIsCompleted()
    {
        QFETCH(QString, left);
        QFETCH(int, presets);
        ShellFixture fixture;
        QVERIFY(QDir().mkpath(fixture.DataFolder()));
        const QString database = fixture.DataItem("Tambrelix");
        if (left == "lock") {
            // What a killed start left: its process number, and no program holds it.
            fixture.WriteFile(fixture.DataItem(".lock"), "4194000\n");
        } else if (left == "settings and Text") {
            fixture.WriteFile(fixture.DataItem("Preferences.txt"), "");
            QVERIFY(QDir(fixture.DataFolder()).mkdir("Text"));
        } else if (left == "temporary database") {
            fixture.WriteFile(Database::TemporaryFileFor(database), QByteArray(3000, 'h'));
            fixture.WriteFile(Database::TemporaryFileFor(database) + "-journal", QByteArray(512, 'j'));
        } else if (left == "empty database") {
            fixture.WriteFile(database, "");
        } else if (left == "cut short") {
            // The engine's journal of the database's first write: it was
            // empty, so undoing the write leaves it empty again.
            QByteArray journal = QByteArray::fromHex("d9d505f920a163d7" "00000000" "b5050537" "00000000"
                                                     "00000200" "00000400");
            journal.resize(512, '\0');
            fixture.WriteFile(database + "-journal", journal);
            fixture.WriteFile(database, QByteArray(1024, 'p'));
        } else if (left == "no table") {
            Database made;
            made.SetEncryptionKey(PresetDatabaseKey());
            made.SetDatabaseFile(database);
            QVERIFY(made.CreateDatabaseFile());
        } else if (left == "presets") {
            QVERIFY(TheApp().Event_Open());
            PresetTable table(*TheApp().myDB2);
            const QDateTime moment(QDate(2026, 3, 4), QTime(5, 6, 7));
            QVERIFY(table.InsertNew("first", "one", moment, 11));
            QVERIFY(table.InsertNew("second", "two", moment.addSecs(1), 12));
            ShellFixture::ResetApp();
            QFile::remove(fixture.DataItem("Preferences.txt"));
            for (const char *item : {"Text", "Preview"})
                QVERIFY(QDir(fixture.DataItem(item)).removeRecursively());
        }

        RecordingMessageBox boxes;
        QVERIFY(TheApp().Event_Open());
        QCOMPARE(boxes.texts, QStringList());
        PresetTable table(*TheApp().myDB2);
        QCOMPARE(TheApp().myDB2->SQLSelect("pragma table_info(Wmark)")->rows.size(), 43);
        QCOMPARE(table.ListRows()->rows.size(), presets);
        QVERIFY(table.InsertNew("made", "after", QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)), 13));

        QCOMPARE(Tree(fixture.DataFolder()),
                 QStringList({".lock", "Preferences.txt", "Preview", "Tambrelix", "Text"}));
        QVERIFY(QFileInfo(fixture.DataItem("Text")).isDir() && QFileInfo(fixture.DataItem("Preview")).isDir());
        // The settings file made empty is read: the Preferences window is set up.
        QCOMPARE(QFileInfo(fixture.DataItem("Preferences.txt")).size(), 0);
        QVERIFY(ShellFixture::PreferencesWindow());
        TheApp().myDB2.reset();
        const auto reopened = ShellFixture::OpenWithKey(database);
        QVERIFY(reopened);
        QCOMPARE(PresetTable(*reopened).ListRows()->rows.size(), presets + 1);
    }

    // A database without its table that cannot be written: the engine's
    // error, and the program quits without reading the settings.
    void aTableThatCannotBeMadeIsReported()
    {
        ShellFixture fixture;
        QVERIFY(QDir().mkpath(fixture.DataFolder()));
        {
            Database made;
            made.SetEncryptionKey(PresetDatabaseKey());
            made.SetDatabaseFile(fixture.DataItem("Tambrelix"));
            QVERIFY(made.CreateDatabaseFile());
        }
        const qint64 size = QFileInfo(fixture.DataItem("Tambrelix")).size();
        ReadOnlyPath readOnly(fixture.DataItem("Tambrelix"));
        if (!readOnly.Holds())
            QSKIP("the database cannot be made read-only here");
        RecordingMessageBox boxes;
        QVERIFY(!TheApp().Event_Open());
        QCOMPARE(boxes.texts, QStringList{"Database Error: 8\n\nattempt to write a readonly database"});
        QCOMPARE(TheApp().QuitCode(), 1);
        QVERIFY(TheApp().MyText01.isEmpty() && !ShellFixture::PreferencesWindow());
        QCOMPARE(QFileInfo(fixture.DataItem("Tambrelix")).size(), size);
    }

    void aSecondStartConnectsToTheSameDatabase()
    {
        ShellFixture fixture;
        QVERIFY(TheApp().Event_Open());
        QVERIFY(TheApp().myDB2->SQLExecute("insert into Wmark (Name) values (?)", {"kept"}));
        TheApp().myDB2.reset();
        QVERIFY(TheApp().Event_Open());
        QCOMPARE(TheApp().myDB2->SQLSelect("select Name from Wmark")->rows,
                 QList<QStringList>{{"kept"}});
    }

    // A data folder that another program holds is left as it is, and the
    // user is told when that program cannot be reached.
    void aFolderHeldElsewhereIsLeftAlone()
    {
        ShellFixture fixture;
        QDir().mkpath(fixture.DataFolder());
        DataFolderLock other(fixture.DataFolder());
        QCOMPARE(other.Take(), DataFolderLock::Result::Taken);
        RecordingMessageBox boxes;
        QVERIFY(!TheApp().Event_Open());
        QCOMPARE(boxes.texts, QStringList{"Tambrelix is already running."});
        QCOMPARE(TheApp().QuitCode(), 1);
        QVERIFY(!TheApp().myDB2);
        QCOMPARE(Tree(fixture.DataFolder()), QStringList{".lock"});
    }

    // A program that ends while a later start waits for its answer, as one
    // that is quitting does, leaves the folder to that start, which goes
    // ahead as a first start would.
    void aHolderThatEndsDuringTheHandOverLeavesTheFolderToTheStart()
    {
        ShellFixture fixture;
        QDir().mkpath(fixture.DataFolder());
        QProcess holder;
        holder.start("flock", {"--exclusive", "--no-fork", fixture.DataItem(".lock"), "sleep", "1.5"});
        QVERIFY(holder.waitForStarted());
        QVERIFY(QTest::qWaitFor([&] {
            DataFolderLock look(fixture.DataFolder());
            return look.Take() == DataFolderLock::Result::HeldElsewhere;
        }, 10000));
        RecordingMessageBox boxes;
        QVERIFY2(TheApp().Event_Open(), qPrintable(boxes.texts.join(" | ")));
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(TheApp().QuitCode(), std::nullopt);
        QVERIFY(TheApp().myDB2);
        // It held the lock to its end.
        QVERIFY(holder.waitForFinished());
        QCOMPARE(holder.exitCode(), 0);
    }

    // A lock left by a program that no longer runs is taken over where this
    // user can remove it. Where it cannot be removed, the user is told which
    // file holds the data folder and why, never that the program runs, and
    // nothing in the folder changes, nothing made and removed on the way
    // either. As the superuser, the start runs as another user; the other
    // users' files need the superuser to be made.
    void aStaleLockIsTakenOverOrNamed_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("reason"); // empty: the lock is taken over
        QTest::newRow("read-only lock in a read-only data folder")
            << "read-only" << "the data folder cannot be written to";
        QTest::newRow("lock and folder of another user")
            << "others" << "it and the data folder belong to another user (root)";
        QTest::newRow("lock of another user in this user's folder") << "others' lock" << "";
        QTest::newRow("lock of a third user in a shared sticky folder")
            << "sticky" << "it belongs to another user (" + UserName(AsAnotherUser::kThirdUser) + ")";
    }
    void aStaleLockIsTakenOverOrNamed()
    {
        QFETCH(QString, situation);
        QFETCH(QString, reason);
        const bool superuser = ::geteuid() == 0;
        if (!superuser && situation != "read-only")
            QSKIP("only the superuser can make a lock file of another user");
        ShellFixture fixture;
        const QString folder = fixture.DataFolder();
        const QString lock = fixture.DataItem(".lock");
        QVERIFY(QDir().mkpath(folder));
        fixture.WriteFile(lock, kLeftInLock);
        // The start's own user must reach the data folder.
        QVERIFY(QFile::setPermissions(QFileInfo(folder).path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                                     | QFile::ReadGroup | QFile::ExeGroup
                                                                     | QFile::ReadOther | QFile::ExeOther));
        if (superuser && (situation == "others' lock" || situation == "read-only"))
            QCOMPARE(::chown(QFile::encodeName(folder).constData(), AsAnotherUser::kUser, -1), 0);
        if (superuser && situation == "read-only")
            QCOMPARE(::chown(QFile::encodeName(lock).constData(), AsAnotherUser::kUser, -1), 0);
        if (situation == "sticky") {
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
            QCOMPARE(::chown(QFile::encodeName(lock).constData(), AsAnotherUser::kThirdUser, -1), 0);
        }
        std::optional<ReadOnlyPath> readOnlyLock;
        std::optional<ReadOnlyPath> readOnly;
        if (situation == "read-only") {
            readOnlyLock.emplace(lock);
            readOnly.emplace(folder);
            if (!superuser && !readOnly->Holds())
                QSKIP("the data folder cannot be made read-only here");
        }

        RecordingMessageBox boxes;
        bool opened = false;
        {
            AsAnotherUser other;
            QVERIFY(!superuser || other.Holds());
            opened = TheApp().Event_Open();
        }
        readOnly.reset();
        readOnlyLock.reset();
        if (reason.isEmpty()) {
            QVERIFY2(opened, qPrintable(boxes.texts.join(" | ")));
            QVERIFY(boxes.texts.isEmpty());
            QCOMPARE(TheApp().QuitCode(), std::nullopt);
            QFile held(lock);
            QVERIFY(held.open(QIODevice::ReadOnly));
            QCOMPARE(held.readLine().trimmed().toLongLong(), QCoreApplication::applicationPid());
            if (superuser)
                QCOMPARE(QFileInfo(lock).ownerId(), uint(AsAnotherUser::kUser));
            return;
        }
        QVERIFY(!opened);
        QCOMPARE(boxes.texts, QStringList{"The data folder is locked by a program that no longer runs, and its lock "
                                          "file cannot be removed: " + reason
                                          + ". Nothing in the data folder was changed.\n\n" + lock});
        QCOMPARE(TheApp().QuitCode(), 1);
        QVERIFY(!TheApp().myDB2);
        QCOMPARE(Tree(folder), QStringList{".lock"});
        QFile kept(lock);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), kLeftInLock);
    }

    // Another user's program that holds the data folder counts as running,
    // though it cannot be reached and its lock file cannot be written.
    void aLockHeldByAnotherUsersProgramIsNotTaken()
    {
        if (::geteuid() != 0)
            QSKIP("only the superuser can hold a lock as another user");
        ShellFixture fixture;
        const QString folder = fixture.DataFolder();
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(QFileInfo(folder).path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                                     | QFile::ReadGroup | QFile::ExeGroup
                                                                     | QFile::ReadOther | QFile::ExeOther));
        QCOMPARE(::chown(QFile::encodeName(folder).constData(), AsAnotherUser::kUser, -1), 0);
        DataFolderLock held(folder);
        QCOMPARE(held.Take(), DataFolderLock::Result::Taken);
        const QByteArray content = [&] {
            QFile file(fixture.DataItem(".lock"));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();

        RecordingMessageBox boxes;
        bool opened = false;
        {
            AsAnotherUser other;
            QVERIFY(other.Holds());
            opened = TheApp().Event_Open();
        }
        QVERIFY(!opened);
        QCOMPARE(boxes.texts, QStringList{"Tambrelix is already running."});
        QCOMPARE(TheApp().QuitCode(), 1);
        QCOMPARE(Tree(folder), QStringList{".lock"});
        QFile file(fixture.DataItem(".lock"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
        QCOMPARE(QFileInfo(file).ownerId(), 0u);
    }

    // A lock file this user cannot read names no program: the start says so
    // and names the file, never that the program runs.
    void anUnreadableLockOfAnotherUserIsNamed()
    {
        if (::geteuid() != 0)
            QSKIP("only the superuser can make a lock file of another user");
        ShellFixture fixture;
        const QString folder = fixture.DataFolder();
        const QString lock = fixture.DataItem(".lock");
        QVERIFY(QDir().mkpath(folder));
        fixture.WriteFile(lock, kLeftInLock);
        // The start keeps the superuser's group: only the owner may read.
        QVERIFY(QFile::setPermissions(lock, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(QFile::setPermissions(QFileInfo(folder).path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                                     | QFile::ReadGroup | QFile::ExeGroup
                                                                     | QFile::ReadOther | QFile::ExeOther));
        QCOMPARE(::chown(QFile::encodeName(folder).constData(), AsAnotherUser::kUser, -1), 0);

        RecordingMessageBox boxes;
        bool opened = false;
        {
            AsAnotherUser other;
            QVERIFY(other.Holds());
            opened = TheApp().Event_Open();
        }
        QVERIFY(!opened);
        QCOMPARE(boxes.texts,
                 QStringList{"The data folder is locked, and whether a program runs on it cannot be told: its lock "
                             "file cannot be read, as it belongs to another user (root). Nothing in the data folder "
                             "was changed.\n\n" + lock});
        QCOMPARE(TheApp().QuitCode(), 1);
        QCOMPARE(Tree(folder), QStringList{".lock"});
    }

    // A later start on the folder brings forward the window the user works
    // in, minimized or behind another window as it was: an open dialog over
    // its window, else the Preferences window, which hides the main window
    // while it is open, else the main window; never a movie window.
    void aLaterStartBringsForwardTheWindowTheUserWorksIn_data()
    {
        QTest::addColumn<bool>("preferences");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("main window") << false << false;
        QTest::newRow("dialog over the main window") << false << true;
        QTest::newRow("Preferences") << true << false;
        QTest::newRow("dialog over Preferences") << true << true;
    }
    void aLaterStartBringsForwardTheWindowTheUserWorksIn()
    {
        QFETCH(bool, preferences);
        QFETCH(bool, dialog);
        ShellFixture fixture;
        QVERIFY(TheApp().Event_Open());
        QWidget &main = ShellFixture::MainWindow();
        QWidget *window = &main;
        if (preferences) {
            window = &WindowP::Instance();
            window->show();
            main.hide();
        }
        QDialog box(window);
        box.setObjectName("OpenDialog");
        if (dialog) {
            box.setModal(true);
            box.show();
        }
        window->showMinimized();
        QWidget movie;
        movie.setObjectName("MovieWindow");
        movie.show();
        movie.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &movie);
        QVERIFY(window->isMinimized());

        std::future<bool> answered = std::async(std::launch::async, [&fixture] {
            return InstanceChannel::AskToComeForward(fixture.DataFolder(), 30000);
        });
        QWidget *const expected = dialog ? &box : window;
        QTRY_COMPARE(QApplication::activeWindow(), expected);
        QVERIFY(answered.get());
        QVERIFY(!window->isMinimized());
        QVERIFY(window->isVisible() && main.isVisible() != preferences);
        box.hide();
        window->hide();
        main.showNormal();
    }

    void databaseErrorBoxRollsBackOnlyAfterItIsClosed()
    {
        ShellFixture fixture;
        QVERIFY(TheApp().Event_Open());
        Database &db = *TheApp().myDB2;
        QVERIFY(db.SQLExecute("begin"));
        QVERIFY(db.SQLExecute("insert into Wmark (Name) values (?)", {"pending"}));
        QVERIFY(!db.SQLExecute("insert into NoSuchTable values (1)"));

        RecordingMessageBox boxes;
        QString rowsWhileShown;
        boxes.onShow = [&] { rowsWhileShown = db.SQLSelect("select count(*) from Wmark")->rows[0][0]; };
        const QString expected = "Database Error: " + QString::number(db.ErrorCode()) + "\n\n"
                                 + db.ErrorMessage();
        TheApp().DisplayDatabaseError2(true);
        QCOMPARE(boxes.texts, QStringList{expected});
        QVERIFY(expected.contains("NoSuchTable"));
        QCOMPARE(rowsWhileShown, "1");
        QCOMPARE(db.SQLSelect("select count(*) from Wmark")->rows[0][0], "0");

        TheApp().DisplayDatabaseError2(false);
        TheApp().DisplayDatabaseError2(true); // nothing left to roll back: no new error
        QCOMPARE(boxes.texts.size(), 3);
        QVERIFY(boxes.texts[2].startsWith("Database Error: 0\n\n"));
    }

    void refusedDatabaseShowsTheEngineErrorAndQuitsUnread_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("damaged file") << QByteArray(4096, '\x5a');
        QTest::newRow("plain database made without the key")
            << QByteArray("SQLite format 3") + QByteArray(4081, '\0');
    }
    void refusedDatabaseShowsTheEngineErrorAndQuitsUnread()
    {
        QFETCH(QByteArray, content);
        ShellFixture fixture;
        QDir().mkpath(fixture.DataFolder());
        fixture.WriteFile(fixture.DataItem("Tambrelix"), content);
        fixture.WriteFile(fixture.DataItem("Preferences.txt"), "100\n200\n1\n\n1\n");

        RecordingMessageBox boxes;
        QVERIFY(!TheApp().Event_Open());
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().startsWith("Database Error: 26\n\n"), qPrintable(boxes.texts.first()));
        QVERIFY(boxes.texts.first().size() > QString("Database Error: 26\n\n").size());
        QCOMPARE(TheApp().QuitCode(), 1);
        QVERIFY(TheApp().MyText01.isEmpty());
        QVERIFY(!ShellFixture::PreferencesWindow());
        QCOMPARE(QFile(fixture.DataItem("Tambrelix")).size(), content.size());
    }

    void wrongKeyIsRefused()
    {
        ShellFixture fixture;
        QDir().mkpath(fixture.DataFolder());
        {
            Database other;
            other.SetEncryptionKey("not the preset key");
            other.SetDatabaseFile(fixture.DataItem("Tambrelix"));
            QVERIFY(other.CreateDatabaseFile());
        }
        RecordingMessageBox boxes;
        QVERIFY(!TheApp().Event_Open());
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY(boxes.texts.first().startsWith("Database Error: 26\n\n"));
        QCOMPARE(TheApp().QuitCode(), 1);
    }

    void databaseThatCannotBeCreatedQuits()
    {
        ShellFixture fixture;
        QDir().mkpath(fixture.DataFolder());
        // A link into a missing folder: no file there, and none can be made.
        QVERIFY(QFile::link(fixture.DataItem("missing/Tambrelix"), fixture.DataItem("Tambrelix")));
        RecordingMessageBox boxes;
        QVERIFY(!TheApp().Event_Open());
        QCOMPARE(boxes.texts,
                 QStringList{"Database Error\n\nThere was an error when creating a database."});
        QCOMPARE(TheApp().QuitCode(), 1);
        QVERIFY(!ShellFixture::PreferencesWindow());
    }

    void dataFolderThatCannotBeMadeQuits()
    {
        ShellFixture fixture;
        // The data home is a file, so nothing can be made under it.
        const QString blocked = fixture.ResourcesItem("blocked");
        fixture.WriteFile(blocked, "x");
        qputenv("XDG_DATA_HOME", blocked.toUtf8());
        RecordingMessageBox boxes;
        QVERIFY(!TheApp().Event_Open());
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY(boxes.texts.first().startsWith("The data folder could not be created."));
        QCOMPARE(TheApp().QuitCode(), 1);
        QVERIFY(!TheApp().myDB2);
    }

    void macOSX106MovesThePrebuiltDatabaseIn_data()
    {
        QTest::addColumn<QString>("osVersion");
        QTest::addColumn<bool>("databaseAlreadyThere");
        QTest::addColumn<bool>("moved");
        QTest::newRow("10.6.8, none there") << "10.6.8" << false << true;
        QTest::newRow("10.6.8, one there") << "10.6.8" << true << false;
        QTest::newRow("10.5.8") << "10.5.8" << false << false;
    }
    void macOSX106MovesThePrebuiltDatabaseIn()
    {
        QFETCH(QString, osVersion);
        QFETCH(bool, databaseAlreadyThere);
        QFETCH(bool, moved);
        ShellFixture fixture;
        fixture.ProvidePrebuiltDatabase();
        const QString prebuilt = fixture.ResourcesItem("Database/Tambrelix");
        QFile source(prebuilt);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray prebuiltBytes = source.readAll();
        source.close();
        if (databaseAlreadyThere) {
            QVERIFY(TheApp().Event_Open());
            TheApp().myDB2.reset();
        }
        QFile dataFile(fixture.DataItem("Tambrelix"));
        const QByteArray before = dataFile.open(QIODevice::ReadOnly) ? dataFile.readAll() : QByteArray();
        dataFile.close();

        runner.Answer(ScriptNumber::OSVersion, osVersion);
        QVERIFY(TheApp().Event_Open());
        QCOMPARE(QFile::exists(prebuilt), !moved);
        QVERIFY(dataFile.open(QIODevice::ReadOnly));
        const QByteArray after = dataFile.readAll();
        if (moved)
            QCOMPARE(after, prebuiltBytes);
        else if (databaseAlreadyThere)
            QCOMPARE(after, before);
        else
            QVERIFY(after != prebuiltBytes);
        QVERIFY(TheApp().myDB2->SQLSelect("select count(*) from Wmark"));
    }

    // TAMBRELIX_DB_KEY keys the preset database: a file made with one key
    // opens with it and with no other, the built-in key included, and the
    // key shows in no message and no log line.
    void databaseKeySetting()
    {
        static QStringList logged;
        logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &text) { logged.append(text); });
        ShellFixture fixture;
        RecordingMessageBox boxes;
        qputenv("TAMBRELIX_DB_KEY", "first key 7Qx");
        QVERIFY(TheApp().Event_Open());
        QVERIFY(TheApp().myDB2->SQLExecute("insert into Wmark (Name) values (?)", {"kept"}));

        ShellFixture::ResetApp();
        QVERIFY(TheApp().Event_Open());
        QCOMPARE(TheApp().myDB2->SQLSelect("select Name from Wmark")->rows, QList<QStringList>{{"kept"}});

        for (const char *other : {"second key 8Rz", ""}) {
            ShellFixture::ResetApp();
            if (*other == '\0')
                qunsetenv("TAMBRELIX_DB_KEY"); // the built-in key
            else
                qputenv("TAMBRELIX_DB_KEY", other);
            QVERIFY2(!TheApp().Event_Open(), other);
            QCOMPARE(TheApp().QuitCode(), 1);
        }
        qunsetenv("TAMBRELIX_DB_KEY");
        qInstallMessageHandler(previous);

        QCOMPARE(boxes.texts.size(), 2);
        for (const QString &text : boxes.texts + logged) {
            QVERIFY2(!text.contains("first key") && !text.contains("7Qx"), qPrintable(text));
            QVERIFY2(!text.contains("second key") && !text.contains("8Rz"), qPrintable(text));
        }
        QVERIFY(boxes.texts.first().startsWith("Database Error: "));
    }

    // Start-up gives the application and the main window the shared menus;
    // the main window's opening runs only after the application's went through.
    void startupChain()
    {
        ShellFixture fixture;
        App &app = TheApp();
        Startup(app);
        QList<QAction *> menus;
        for (QMenu *menu : MenuBar1::Shared().Menus())
            menus.append(menu->menuAction());
        QVERIFY(app.MenuBar());
        QCOMPARE(app.MenuBar()->actions(), menus);
        Window1 &main = Window1::Instance();
        QVERIFY(main.isVisible());
        QCOMPARE(main.menuBar()->actions(), menus);
        QCOMPARE(app.MainWindow(), &main);

        QDir().mkpath(fixture.DataFolder());
        fixture.WriteFile(fixture.DataItem("Tambrelix"), QByteArray(4096, 'z'));
        RecordingMessageBox boxes;
        runner.Clear();
        OpenApplication(app);
        QCOMPARE(app.QuitCode(), 1);
        QVERIFY(main.windowTitle().isEmpty());
        QCOMPARE(runner.Scripts(), QList<int>{ScriptNumber::OSVersion});
        // With no database the presets are not attached.
        QVERIFY(!main.findChild<QObject *>("PresetList"));

        QVERIFY(QFile::remove(fixture.DataItem("Tambrelix")));
        ShellFixture::ResetApp();
        runner.Clear();
        OpenApplication(app);
        QCOMPARE(main.windowTitle(), QString("Tambrelix"));
        QVERIFY(main.findChild<QObject *>("PresetList") && main.findChild<QObject *>("StyleEditor"));
        QCOMPARE(runner.Scripts(), QList<int>({ScriptNumber::OSVersion, ScriptNumber::OSVersion,
                                               ScriptNumber::QTVersion, ScriptNumber::QTQuit}));
        // "Edit tracks" opens the track editor.
        emit main.findChild<Toolbar1 *>("Toolbar1")->Action("ToolItemTracks");
        QVERIFY(Window4::Opened());
        delete Window4::Opened();
    }
};

SHELL_TEST_MAIN(TestStartup)
#include "tst_Startup.moc"

/*
 * Checks the encrypted database wrapper: that new files are unreadable without the key, that
 * connecting fails at once on a wrong key or damaged file, that creation leaves a whole file or
 * nothing, and how bound values, errors and transactions behave. Each test makes its own file in
 * one temporary folder through MakeDatabase, which uses the same key the tests reopen with. Every
 * use follows the same order: set the key, set the file, then create or connect, then run
 * statements.
 */
#include "platform/database/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One key for making and reopening every fixture, so a reopen differs only where a test changes
// the key on purpose.
const QByteArray key = QByteArrayLiteral("Tα!kεy#7ζ");

// Returns at most count bytes; a file that cannot be opened gives an empty array.
QByteArray FirstBytes(const QString &path, int count)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.read(count);
}

} // namespace

class TestDatabase : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    // Stops the whole run on failure, because every test after it would fail for a reason
    // unrelated to what it checks.
    QString MakeDatabase(const QString &name)
    {
        const QString path = folder.filePath(name);
        Database db;
        db.SetEncryptionKey(key);
        db.SetDatabaseFile(path);
        if (!db.CreateDatabaseFile() || !db.SQLExecute("create table T (ID Integer, V Text)"))
            qFatal("cannot make the fixture: %s", qPrintable(db.ErrorMessage()));
        return path;
    }

private slots:
    void createdFileIsEncryptedAndReopensWithItsKey()
    {
        const QString path = MakeDatabase("created");
        QVERIFY(QFile::exists(path));
        // A plain file would begin with this header text, so its absence shows that the page data
        // is encrypted on disk.
        QVERIFY(!FirstBytes(path, 16).startsWith("SQLite format 3"));

        Database db;
        db.SetEncryptionKey(key);
        db.SetDatabaseFile(path);
        QVERIFY2(db.Connect(), qPrintable(db.ErrorMessage()));
        const auto tables = db.SQLSelect("select name from sqlite_master where type = 'table'");
        QVERIFY(tables);
        // The file holds exactly the one table the fixture made.
        QCOMPARE(tables->rows, QList<QStringList>{{"T"}});
        QVERIFY(!db.Error());
    }

    void connectingFailsAtOnceOnAWrongKeyOrADamagedFile_data()
    {
        QTest::addColumn<QByteArray>("connectKey");
        QTest::addColumn<QByteArray>("damage");
        QTest::newRow("wrong key") << QByteArray("another key") << QByteArray();
        QTest::newRow("no key") << QByteArray() << QByteArray();
        // Overwrites the first 64 bytes in place; the rest of the file is left as it was.
        QTest::newRow("damaged header") << key << QByteArray(64, 'x');
    }
    void connectingFailsAtOnceOnAWrongKeyOrADamagedFile()
    {
        QFETCH(QByteArray, connectKey);
        QFETCH(QByteArray, damage);
        // The row tag names the file, so each row gets its own fresh fixture.
        const QString path = MakeDatabase(QTest::currentDataTag());
        if (!damage.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.write(damage);
        }
        Database db;
        db.SetEncryptionKey(connectKey);
        db.SetDatabaseFile(path);
        QVERIFY(!db.Connect());
        QVERIFY(!db.IsConnected());
        // The error is reported by Connect itself, before any statement runs.
        QCOMPARE(db.ErrorCode(), 26); // SQLITE_NOTADB
        QVERIFY(!db.ErrorMessage().isEmpty());
    }

    void missingFileIsNotCreatedByConnect()
    {
        Database db;
        db.SetEncryptionKey(key);
        db.SetDatabaseFile(folder.filePath("absent"));
        QVERIFY(!db.Connect());
        QVERIFY(db.Error());
        // A failed Connect leaves no file behind.
        QVERIFY(!QFile::exists(folder.filePath("absent")));
    }

    void creatingFailsWhereNoFileCanBeMade()
    {
        Database db;
        db.SetEncryptionKey(key);
        db.SetDatabaseFile(folder.filePath("no/such/folder/db"));
        // The parent folders do not exist, so no file can be made and the database stays
        // unconnected.
        QVERIFY(!db.CreateDatabaseFile());
        QVERIFY(db.Error());
        QVERIFY(!db.IsConnected());
    }

    // A new file is made under a temporary name and renamed into place whole:
    // afterwards the folder holds the file with what the statements made or,
    // when one fails, nothing new. A temporary file left by a creation that
    // was cut short is replaced; a file already there is never touched.
    void creationIsWholeOrNothing_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<bool>("made");
        const QStringList table{"create table T (ID Integer, V Text)", "insert into T values (1, 'one')"};
        QTest::newRow("nothing there") << "" << table << true;
        QTest::newRow("leftover of a creation cut short") << "leftover" << table << true;
        QTest::newRow("a statement fails") << "" << QStringList{table[0], "insert into Missing values (1)"} << false;
        QTest::newRow("a file there") << "file" << table << false;
        QTest::newRow("a link to nowhere there") << "link" << table << false;
    }
    void creationIsWholeOrNothing()
    {
        QFETCH(QString, before);
        QFETCH(QStringList, statements);
        QFETCH(bool, made);
        QTemporaryDir dir;
        const QString path = dir.filePath("db");
        // The temporary file sits in the same folder as the target, so the final rename stays on
        // one file system.
        const QString temporary = Database::TemporaryFileFor(path);
        QCOMPARE(QFileInfo(temporary).absolutePath(), QFileInfo(path).absolutePath());
        const auto write = [](const QString &file, const QByteArray &bytes) {
            QFile out(file);
            return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
        };
        if (before == "leftover")
            QVERIFY(write(temporary, QByteArray(3000, 'h')) && write(temporary + "-journal", QByteArray(512, 'j')));
        else if (before == "file")
            QVERIFY(write(path, "kept bytes"));
        else if (before == "link")
            QVERIFY(QFile::link(dir.filePath("nowhere/db"), path));

        Database db;
        db.SetEncryptionKey(key);
        db.SetDatabaseFile(path);
        QCOMPARE(db.CreateDatabaseFile(statements), made);
        QCOMPARE(db.IsConnected(), made);
        // Lists hidden and system entries too, so a stray temporary file or journal would show up
        // here.
        const QStringList items = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
        // Only "db" may remain: the new file, or the untouched one that was there before; a failed
        // statement leaves the folder empty.
        QCOMPARE(items, made || !before.isEmpty() ? QStringList{"db"} : QStringList());
        if (!made) {
            QVERIFY(db.Error());
            if (before == "file")
                QCOMPARE(FirstBytes(path, 100), "kept bytes");
            if (before == "link")
                QCOMPARE(QFileInfo(path).symLinkTarget(), dir.filePath("nowhere/db"));
            return;
        }
        // The open connection already sees the inserted row; the second check shows the file
        // reopens with the key.
        QCOMPARE(db.SQLSelect("select V from T")->rows, QList<QStringList>{{"one"}});
        Database reopened;
        reopened.SetEncryptionKey(key);
        reopened.SetDatabaseFile(path);
        QVERIFY(reopened.Connect());
        QCOMPARE(reopened.SQLSelect("select V from T")->rows, QList<QStringList>{{"one"}});
    }

    void valuesAreBoundNeverSpliced()
    {
        Database db;
        db.SetEncryptionKey(key);
        db.SetDatabaseFile(MakeDatabase("bound"));
        QVERIFY(db.Connect());
        // If this text were pasted into the SQL, it would end the statement and drop the table.
        const QString hostile = "x'); drop table T; --";
        QVERIFY(db.SQLExecute("insert into T (ID, V) values (?, ?)", {1, hostile}));
        // An invalid QVariant binds as SQL null, which comes back as an empty string below.
        QVERIFY(db.SQLExecute("insert into T (ID, V) values (?, ?)", {2, QVariant()}));
        const auto rows = db.SQLSelect("select ID, V from T where V = ? or V is null order by ID",
                                       {hostile});
        QVERIFY(rows);
        QCOMPARE(rows->columns, QStringList({"ID", "V"}));
        // Column lookup ignores case: "v" finds "V" at index 1.
        QCOMPARE(rows->ColumnIndex("v"), 1);
        QCOMPARE(rows->rows, (QList<QStringList>{{"1", hostile}, {"2", ""}}));

        // Two placeholders with one value fails instead of running with a missing value.
        QVERIFY(!db.SQLExecute("insert into T (ID, V) values (?, ?)", {3}));
        QVERIFY(db.Error());
        QVERIFY(!db.SQLSelect("select * from NoSuchTable"));
        // 1 is the general SQL error code, here from the unknown table.
        QCOMPARE(db.ErrorCode(), 1);
        QVERIFY(db.ErrorMessage().contains("NoSuchTable"));
    }

    void rollbackUndoesAnOpenTransactionAndIsHarmlessWithoutOne()
    {
        Database db;
        db.SetEncryptionKey(key);
        db.SetDatabaseFile(MakeDatabase("transactions"));
        QVERIFY(db.Connect());

        QVERIFY(db.SQLExecute("insert into T values (1, 'kept')"));
        // Without "begin" each statement commits on its own, so this rollback finds nothing to
        // undo and "kept" stays.
        QVERIFY(db.Rollback());
        QVERIFY(!db.Error());
        QVERIFY(db.Commit());
        QVERIFY(!db.SQLExecute("insert into Missing values (1)"));
        // A rollback with no open transaction still succeeds, and leaves the earlier error in
        // place.
        QVERIFY(db.Rollback());
        QCOMPARE(db.ErrorCode(), 1); // the failed statement's error is still the last

        QVERIFY(db.SQLExecute("begin"));
        QVERIFY(db.SQLExecute("insert into T values (2, 'undone')"));
        // Undoes only row 2 from the explicit transaction; row 3 is later committed, so two rows
        // remain.
        QVERIFY(db.Rollback());
        QVERIFY(db.SQLExecute("begin"));
        QVERIFY(db.SQLExecute("insert into T values (3, 'committed')"));
        QVERIFY(db.Commit());
        QCOMPARE(db.SQLSelect("select V from T order by ID")->rows,
                 (QList<QStringList>{{"kept"}, {"committed"}}));
    }
};

// Runs without a GUI application object, since only the database code is tested.
QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_Database.moc"

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

struct sqlite3;

// The rows of a query, every value read as text (NULL reads as "").
struct RecordSet
{
    QStringList columns;
    QList<QStringList> rows;

    // The position of a column by name (case-insensitive), -1 when absent.
    int ColumnIndex(const QString &name) const;
};

// One encrypted database file, reached through SQLCipher. The key and the
// file are set before connecting or creating. Values always travel as bound
// parameters (text, integers, doubles, NULL for an invalid QVariant), never
// as SQL text. Statements run in autocommit mode unless a transaction was
// begun explicitly, so a statement's change is durable once it has run.
class Database
{
public:
    Database() = default;
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // The key is handed to SQLCipher as raw bytes.
    void SetEncryptionKey(const QByteArray &key);
    void SetDatabaseFile(const QString &path);

    // Opens an existing file and reads its schema, so that a wrong key or a
    // damaged file fails here rather than at the first query.
    bool Connect();
    // Creates a new file whole, then stays connected: the file is made under
    // a temporary name in its folder, the statements are run in it, and it is
    // put on the disk and renamed into place, so that a crash at any moment
    // leaves either no file or the whole one. Fails, leaving no file, when a
    // step fails; a file already there is never replaced. A temporary file
    // that an interrupted creation left is replaced: the caller must be the
    // only one making this file.
    bool CreateDatabaseFile(const QStringList &statements = {});
    // The temporary name under which CreateDatabaseFile makes the file.
    static QString TemporaryFileFor(const QString &path);
    bool IsConnected() const { return handle != nullptr; }

    bool SQLExecute(const QString &sql, const QVariantList &values = {});
    std::optional<RecordSet> SQLSelect(const QString &sql, const QVariantList &values = {});

    // End an open transaction; with none open they do nothing, report no
    // error and keep the last one.
    bool Commit();
    bool Rollback();

    bool Error() const { return errorCode != 0; }
    int ErrorCode() const { return errorCode; }
    QString ErrorMessage() const { return errorMessage; }

private:
    bool Open(const QString &path, int flags);
    bool MakeWhole(const QString &temporary, const QStringList &statements);
    void Close();
    // Closes the connection; the error that made it fail stays readable.
    void CloseKeepingError();
    bool Succeeded();
    bool Failed(int code);
    bool RunStatement(const QString &sql, const QVariantList &values, RecordSet *result);

    sqlite3 *handle = nullptr;
    QByteArray key;
    QString file;
    int errorCode = 0;
    QString errorMessage;
};

#include "platform/database/Database.h"

#include "common/SyncToDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlcipher/sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace {

// Frees a prepared statement when the scope ends, whichever way it ends.
struct StatementGuard
{
    sqlite3_stmt *statement = nullptr;
    ~StatementGuard() { sqlite3_finalize(statement); }
};

int Bind(sqlite3_stmt *statement, int position, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return sqlite3_bind_null(statement, position);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        return sqlite3_bind_int64(statement, position, value.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, position, value.toDouble());
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text(statement, position, text.constData(), int(text.size()),
                                 SQLITE_TRANSIENT);
    }
    }
}

// A file being made and what the engine keeps beside it while it works.
void RemoveTemporary(const QString &temporary)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(temporary + QLatin1String(suffix));
}

// Gives the file its new name unless that name is taken, by a file or even
// by a link that leads nowhere.
bool RenameUnlessTaken(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system that cannot refuse for us: nothing was there a moment
    // ago, and only the caller makes this file.
    if (QFileInfo(to).exists() || QFileInfo(to).isSymLink()) {
        errno = EEXIST;
        return false;
    }
    return std::rename(source.constData(), target.constData()) == 0;
}

} // namespace

int RecordSet::ColumnIndex(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Database::~Database()
{
    Close();
}

void Database::SetEncryptionKey(const QByteArray &newKey)
{
    key = newKey;
}

void Database::SetDatabaseFile(const QString &path)
{
    file = path;
}

bool Database::Connect()
{
    if (!QFileInfo(file).isFile()) {
        Close();
        return Failed(SQLITE_CANTOPEN);
    }
    if (!Open(file, SQLITE_OPEN_READWRITE))
        return false;
    // Reading the schema makes SQLCipher check the key against the file.
    if (!RunStatement(QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, nullptr)) {
        CloseKeepingError();
        return false;
    }
    return true;
}

QString Database::TemporaryFileFor(const QString &path)
{
    const QFileInfo info(path);
    return info.dir().filePath(QStringLiteral(".") + info.fileName() + QStringLiteral("-new"));
}

bool Database::CreateDatabaseFile(const QStringList &statements)
{
    Close();
    if (QFileInfo::exists(file)) {
        errorCode = SQLITE_CANTOPEN;
        errorMessage = QStringLiteral("the database file already exists");
        return false;
    }
    const QString temporary = TemporaryFileFor(file);
    RemoveTemporary(temporary);
    if (!MakeWhole(temporary, statements)) {
        CloseKeepingError();
        RemoveTemporary(temporary);
        return false;
    }
    // Closed, the engine has put the file on the disk and removed its journal.
    Close();
    if (!SyncToDisk(temporary) || !RenameUnlessTaken(temporary, file)) {
        const int error = errno;
        RemoveTemporary(temporary);
        errorCode = error == ENOSPC ? SQLITE_FULL : SQLITE_CANTOPEN;
        errorMessage = QString::fromLocal8Bit(std::strerror(error));
        return false;
    }
    // Once the rename is on the disk, a later start finds the file. Should
    // that fail, the file is whole all the same.
    SyncToDisk(QFileInfo(file).absolutePath());
    return Connect();
}

bool Database::MakeWhole(const QString &temporary, const QStringList &statements)
{
    if (!Open(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
        return false;
    // SQLite makes the file lazily; writing the header makes even a file
    // without statements whole.
    if (!RunStatement(QStringLiteral("PRAGMA user_version = 0"), {}, nullptr))
        return false;
    for (const QString &statement : statements) {
        if (!RunStatement(statement, {}, nullptr))
            return false;
    }
    return true;
}

bool Database::Open(const QString &path, int flags)
{
    Close();
    const QByteArray name = QFileInfo(path).absoluteFilePath().toUtf8();
    const int code = sqlite3_open_v2(name.constData(), &handle, flags, nullptr);
    if (code != SQLITE_OK) {
        Failed(code);
        Close();
        return false;
    }
    // Without a key the file is read as a plain one.
    const int keyed = key.isEmpty() ? SQLITE_OK
                                    : sqlite3_key(handle, key.constData(), int(key.size()));
    if (keyed != SQLITE_OK) {
        Failed(keyed);
        Close();
        return false;
    }
    return Succeeded();
}

void Database::CloseKeepingError()
{
    const int code = errorCode;
    const QString message = errorMessage;
    Close();
    errorCode = code;
    errorMessage = message;
}

void Database::Close()
{
    if (handle) {
        sqlite3_close_v2(handle);
        handle = nullptr;
    }
}

bool Database::Succeeded()
{
    errorCode = 0;
    errorMessage.clear();
    return true;
}

bool Database::Failed(int code)
{
    errorCode = code;
    errorMessage = handle ? QString::fromUtf8(sqlite3_errmsg(handle))
                          : QString::fromUtf8(sqlite3_errstr(code));
    return false;
}

bool Database::SQLExecute(const QString &sql, const QVariantList &values)
{
    return RunStatement(sql, values, nullptr);
}

std::optional<RecordSet> Database::SQLSelect(const QString &sql, const QVariantList &values)
{
    RecordSet result;
    if (!RunStatement(sql, values, &result))
        return std::nullopt;
    return result;
}

bool Database::Commit()
{
    if (!handle || sqlite3_get_autocommit(handle))
        return true; // nothing to end; the last error stays as it was
    return RunStatement(QStringLiteral("COMMIT"), {}, nullptr);
}

bool Database::Rollback()
{
    if (!handle || sqlite3_get_autocommit(handle))
        return true; // nothing to end; the last error stays as it was
    return RunStatement(QStringLiteral("ROLLBACK"), {}, nullptr);
}

bool Database::RunStatement(const QString &sql, const QVariantList &values, RecordSet *result)
{
    if (!handle)
        return Failed(SQLITE_MISUSE);
    const QByteArray text = sql.toUtf8();
    StatementGuard guard;
    int code = sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &guard.statement,
                                  nullptr);
    if (code != SQLITE_OK)
        return Failed(code);
    if (!guard.statement) // only white space or a comment
        return Succeeded();
    if (values.size() != sqlite3_bind_parameter_count(guard.statement)) {
        errorCode = SQLITE_RANGE;
        errorMessage = QStringLiteral("%1 values given for %2 parameters")
                           .arg(values.size())
                           .arg(sqlite3_bind_parameter_count(guard.statement));
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        code = Bind(guard.statement, i + 1, values[i]);
        if (code != SQLITE_OK)
            return Failed(code);
    }
    const int columnCount = sqlite3_column_count(guard.statement);
    if (result) {
        for (int c = 0; c < columnCount; ++c)
            result->columns.append(QString::fromUtf8(sqlite3_column_name(guard.statement, c)));
    }
    while ((code = sqlite3_step(guard.statement)) == SQLITE_ROW) {
        if (!result)
            continue;
        QStringList row;
        row.reserve(columnCount);
        for (int c = 0; c < columnCount; ++c) {
            const auto *value =
                reinterpret_cast<const char *>(sqlite3_column_text(guard.statement, c));
            row.append(value ? QString::fromUtf8(value, sqlite3_column_bytes(guard.statement, c))
                             : QString());
        }
        result->rows.append(row);
    }
    if (code != SQLITE_DONE)
        return Failed(code);
    return Succeeded();
}

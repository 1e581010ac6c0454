/*
 * Reads and writes the Wmark table of presets through the database's select and execute calls,
 * with every value bound as a parameter. The style columns and the new-preset values are both
 * drawn, in one order, from the style settings that have a column, so InsertNew and SaveStyle can
 * pair them index by index. A new preset is named and keyed from one moment: InternalName gives
 * its internal name, and KeyDate and KeyTime give its key in the system locale.
 */
#include "presets/PresetTable.h"

#include "presets/StyleTable.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QRegularExpression>

#include <functional>

namespace {

// One text of every stored style setting, in column order.
template <class Text>
QStringList StoredSettings(Text text)
{
    QStringList texts;
    for (const StyleSetting &setting : StyleSettings()) {
        if (setting.column != nullptr)
            texts.append(QString::fromLatin1(std::invoke(text, setting)));
    }
    return texts;
}

} // namespace

const QStringList &PresetTable::StyleColumns()
{
    // Built once, on the first call; the same filter as NewStyleValues keeps the two lists the
    // same length and order.
    static const QStringList columns = StoredSettings(&StyleSetting::column);
    return columns;
}

const QStringList &PresetTable::NewStyleValues()
{
    static const QStringList values = StoredSettings(&NewValue);
    return values;
}

QString PresetTable::InternalName(const QDateTime &moment, quint64 ticks)
{
    const QString tickText = QString::number(ticks);
    // Date, then minute and second without padding, then the last three digits of the tick count:
    // minute 5, second 7 and ticks 123456 give the date followed by "57456". The hour is not part
    // of it.
    return moment.date().toString(QStringLiteral("yyyyMMdd")) + QString::number(moment.time().minute())
           + QString::number(moment.time().second()) + tickText.right(3);
}

QString PresetTable::KeyDate(const QDateTime &moment)
{
    return QLocale::system().toString(moment.date(), QLocale::ShortFormat);
}

QString PresetTable::KeyTime(const QDateTime &moment)
{
    // The clock time with its seconds; Qt's long form also names the time
    // zone, which would make the same moment read differently after a move.
    const QLocale locale = QLocale::system();
    QString format = locale.timeFormat(QLocale::LongFormat);
    // Drops each run of t letters and the blanks before it, so a format such as "HH:mm:ss t"
    // becomes "HH:mm:ss".
    format.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b")));
    return locale.toString(moment.time(), format.trimmed());
}

quint64 PresetTable::Ticks()
{
    QElapsedTimer clock;
    clock.start();
    // Sixtieths of a second on the elapsed-time clock: 2000 ms gives 120.
    return quint64(clock.msecsSinceReference()) * 60 / 1000;
}

std::optional<RecordSet> PresetTable::ListRows()
{
    return db.SQLSelect(QStringLiteral("SELECT Nickname,Name,Txt,theDate,theTime,ID FROM Wmark"));
}

std::optional<RecordSet> PresetTable::RowsWithKey(const QString &date, const QString &time)
{
    return db.SQLSelect(QStringLiteral("SELECT * FROM Wmark WHERE theDate=? AND theTime=?"), {date, time});
}

const QStringList *PresetTable::RowWithId(const RecordSet &rows, const QString &id)
{
    const int idColumn = rows.ColumnIndex(QStringLiteral("ID"));
    for (const QStringList &row : rows.rows) {
        // An empty id matches the first row of the set.
        if (id.isEmpty() || row[idColumn] == id)
            return &row;
    }
    return nullptr;
}

bool PresetTable::InsertNew(const QString &nickname, const QString &text, const QDateTime &moment, quint64 ticks)
{
    QStringList columns{"Name", "Nickname", "Txt"};
    columns += StyleColumns();
    columns += {"theDate", "theTime"};

    QVariantList values{InternalName(moment, ticks), nickname.trimmed(), text.trimmed()};
    for (const QString &value : NewStyleValues())
        values.append(value);
    values += {KeyDate(moment), KeyTime(moment)};

    // One mark per column: with N style columns there are N + 5.
    const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','));
    return db.SQLExecute(QStringLiteral("INSERT INTO Wmark (%1) VALUES (%2)").arg(columns.join(QLatin1Char(',')), marks),
                         values);
}

bool PresetTable::SaveStyle(const QString &id, const QStringList &values)
{
    QStringList assignments;
    for (const QString &column : StyleColumns())
        assignments.append(column + QStringLiteral("=?"));
    QVariantList bound;
    for (const QString &value : values)
        bound.append(value);
    // Bound last, for the WHERE mark; values must hold one text per style column, in StyleColumns
    // order. An id that is not a number binds 0.
    bound.append(id.toLongLong());
    return db.SQLExecute(QStringLiteral("UPDATE Wmark SET %1 WHERE ID=?").arg(assignments.join(QLatin1Char(','))),
                         bound);
}

bool PresetTable::Rename(const QString &id, const QString &nickname, const QString &text)
{
    return db.SQLExecute(QStringLiteral("UPDATE Wmark SET Nickname=?,Txt=? WHERE ID=?"),
                         {nickname.trimmed(), text.trimmed(), id.toLongLong()});
}

bool PresetTable::Delete(const QString &id)
{
    return db.SQLExecute(QStringLiteral("DELETE FROM Wmark WHERE ID=?"), {id.toLongLong()});
}

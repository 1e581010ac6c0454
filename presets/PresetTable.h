#pragma once

#include "platform/database/Database.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The preset table Wmark: one row per preset, every value text. A preset is
// found by its creation date and time texts (theDate, theTime); two presets
// made in the same second share that key, so a statement that changes one
// preset names its row by ID. Every value is bound, never written into SQL.
class PresetTable
{
public:
    explicit PresetTable(Database &db) : db(db) {}

    // The 28 style columns, from TXFont to TRRotateA2, in table order, as
    // the style table lists them.
    static const QStringList &StyleColumns();
    // A new preset's style values, in the order of StyleColumns().
    static const QStringList &NewStyleValues();

    // A preset's internal name: the date as year, month and day digits, then
    // the minute and the second without leading zeros, then the last three
    // digits of the tick counter. It also names the preset's folder under
    // "Text".
    static QString InternalName(const QDateTime &moment, quint64 ticks);
    // The key texts of a preset made at that moment, in the system's own
    // short date and long time forms.
    static QString KeyDate(const QDateTime &moment);
    static QString KeyTime(const QDateTime &moment);
    // Sixtieths of a second since the system started.
    static quint64 Ticks();

    // Every preset as the list shows it: Nickname, Name, Txt, theDate,
    // theTime and ID, in the order the database returns them.
    std::optional<RecordSet> ListRows();
    // Every row with that key, whole.
    std::optional<RecordSet> RowsWithKey(const QString &date, const QString &time);
    // Among rows that share a key, the one with that ID, or the first row when
    // the ID is ""; nullptr when there is none.
    static const QStringList *RowWithId(const RecordSet &rows, const QString &id);
    // Inserts a new preset made at that moment with the new-row style.
    bool InsertNew(const QString &nickname, const QString &text, const QDateTime &moment, quint64 ticks);
    // Writes the style values, in the order of StyleColumns(), into one row.
    bool SaveStyle(const QString &id, const QStringList &values);
    // Gives one row its name and text, trimmed.
    bool Rename(const QString &id, const QString &nickname, const QString &text);
    // Removes one row.
    bool Delete(const QString &id);

private:
    Database &db;
};

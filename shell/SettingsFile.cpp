/*
 * Reads and writes the five settings lines as plain text, through QTextStream over a QFile for
 * reading and over a QSaveFile for writing, whose commit puts the new file in place.
 */
#include "shell/SettingsFile.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

bool ReadSettingsFile(const QString &path, SettingsLines &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    while (!in.atEnd()) {
        for (QString &line : lines)
            line = in.readLine().trimmed();
    }
    return true;
}

bool WriteSettingsFile(const QString &path, const SettingsLines &lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    for (const QString &line : lines)
        out << line.trimmed() << '\n';
    out.flush();
    // The && short-circuits, so after a stream error commit is never called and the QSaveFile
    // discards its temporary copy when destroyed.
    return out.status() == QTextStream::Ok && file.commit();
}

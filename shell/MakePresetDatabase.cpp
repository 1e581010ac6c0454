// Build-time tool: writes the pre-built preset database that the bundle ships,
// encrypted with the preset key and holding an empty preset table.

#include "platform/database/Database.h"
#include "shell/PresetDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: make_preset_database <file>\n";
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    Database database;
    database.SetEncryptionKey(PresetDatabaseKey());
    database.SetDatabaseFile(path);
    if (!database.CreateDatabaseFile({WmarkCreateStatement()})) {
        QTextStream(stderr) << "cannot make " << path << ": " << database.ErrorMessage() << "\n";
        return 1;
    }
    return 0;
}

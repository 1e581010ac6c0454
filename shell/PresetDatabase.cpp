/*
 * Supplies the preset database's key, the statement that creates its Wmark table, and a check for
 * that table. The build-time tool uses the creating statement too.
 */
#include "shell/PresetDatabase.h"

#include "platform/database/Database.h"

#include <QtGlobal>

QByteArray PresetDatabaseKey()
{
    const QByteArray setting = qgetenv("TAMBRELIX_DB_KEY");
    // An empty or unset variable falls back to the built-in key.
    if (!setting.isEmpty())
        return setting;
    return QByteArrayLiteral("Qα!mβ#Tγ$rδ%wε&Zζ*bη+Kθ-fι;Eκ?hλ@7~");
}

QString WmarkCreateStatement()
{
    return QStringLiteral(
        "create table Wmark (ID Integer NOT NULL PRIMARY KEY, Name Text, Nickname Text, "
        "Txt Text, TXFont Text, TXShadow Text, TXSwOff1 Text, TXSwOff2 Text, TXSwTr Text, "
        "TXAlign Text, TXPos1 Text, TXPos2 Text, Col16A1 Text, Col16A2 Text, Col16A3 Text, "
        "Col16B1 Text, Col16B2 Text, Col16B3 Text, Col16C1 Text, Col16C2 Text, Col16C3 Text, "
        "TXSize Text, TRDim1 Text, TRDim2 Text, TRMode Text, TRKeyed Text, TRFlipH Text, "
        "TRFlipV Text, TRRotateL Text, TRRotateR Text, TRRotateA1 Text, TRRotateA2 Text, "
        "z1 Text, z2 Text, z3 Text, z4 Text, z5 Text, z6 Text, z7 Text, z8 Text, z9 Text, "
        "theDate Date, theTime Timestamp)");
}

bool HasWmarkTable(Database &database)
{
    // NOCASE makes a table named in any letter case count.
    const auto tables = database.SQLSelect(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'Wmark' COLLATE NOCASE"));
    // A failed query or an empty result counts as no table. The count arrives as text, so it is
    // compared with "1".
    return tables && !tables->rows.isEmpty() && tables->rows.first().value(0) == QLatin1String("1");
}

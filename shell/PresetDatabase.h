#pragma once

#include <QByteArray>
#include <QString>

class Database;

// The preset database's encryption key: the TAMBRELIX_DB_KEY setting when the
// environment gives one, else the built-in key. Never show or log it.
QByteArray PresetDatabaseKey();

// The statement that creates the preset table in a new database file.
QString WmarkCreateStatement();

// Whether the connected database holds the preset table.
bool HasWmarkTable(Database &database);

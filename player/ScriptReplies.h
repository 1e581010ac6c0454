#pragma once

#include <QString>
#include <QStringList>

#include <array>

// How callers read the script items' replies. Each rule takes the text exactly
// as the item returned it.

// A version text with every "." removed ("10.6.8" gives "1068").
QString VersionDigits(const QString &version);

// The system's version is Mac OS X 10.6 when its digits begin with "106".
bool IsMacOSX106(const QString &osVersion);

// Player 7's version is acceptable when its digits begin with "74" to "78".
bool IsAcceptedPlayer7Version(const QString &version);

// A comma list cut at every ",", each field trimmed of white space at both ends.
QStringList CommaFields(const QString &reply);

// The number (from 1) of the last track type that reads "text" (in any case) once trimmed and
// stripped of its first blank; 0 when none does.
int LastTextTrack(const QString &trackTypes);

// The red, green and blue fields of a colour answer with every blank removed;
// a missing field is empty.
std::array<QString, 3> ColorComponents(const QString &reply);

// A window count: trimmed and read by its leading number, 0 when there is
// none. Kept as read, fraction and sign included, for the watcher to judge.
double WindowCountFromReply(const QString &reply);

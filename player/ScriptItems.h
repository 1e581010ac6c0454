#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// The twenty script items. Each runs its numbered script synchronously with
// the given parameters (32-bit integers go as integer parameters, anything
// else as text) and returns the script's text result untouched, or nothing.
// The list is taken by reference, so an absent list cannot be passed.

QString Color16(const QVariantList &parameters);
QString OSVersion(const QVariantList &parameters);
void QTCloseAll(const QVariantList &parameters);
void QTCloseAll2(const QVariantList &parameters);
void QTCloseSave(const QVariantList &parameters);
void QTLayer(const QVariantList &parameters);
void QTLayer1(const QVariantList &parameters);
QString QTLayer2(const QVariantList &parameters);
void QTQuit(const QVariantList &parameters);
void QTText(const QVariantList &parameters);
void QTTextCopy(const QVariantList &parameters);
void QTTextF1(const QVariantList &parameters);
void QTTextF2(const QVariantList &parameters);
void QTTextR1(const QVariantList &parameters);
void QTTextR2(const QVariantList &parameters);
void QTTextR3(const QVariantList &parameters);
QString QTTrackType(const QVariantList &parameters);
QString QTVersion(const QVariantList &parameters);
QString QTVersion7(const QVariantList &parameters);
QString QTWinCount(const QVariantList &parameters);

// Not one of the items: what the scripts run since the last call could not
// do, each a message naming the movie. The items themselves report nothing.
QStringList ScriptFailures();

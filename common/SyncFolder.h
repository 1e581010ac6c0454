#pragma once

#include <QString>

// Puts the folder's entries (items made, removed or renamed in it) on the
// disk, so that they survive a power cut. False when the folder cannot be
// opened or synced.
bool SyncFolder(const QString &folder);

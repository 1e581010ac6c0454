#pragma once

#include <QString>

// Puts a file's bytes, or a folder's entries (items made, removed or renamed
// in it), on the disk, so that they survive a power cut. False when the item
// cannot be opened or synced.
bool SyncToDisk(const QString &path);

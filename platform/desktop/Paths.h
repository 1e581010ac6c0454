#pragma once

#include <QString>

// Where the program finds its own files and the user's folders.

// The bundle's resources: the "Resources" child of the executable's folder's
// parent, unless a test has pointed it elsewhere.
QString ResourcesFolder();
void SetResourcesFolder(const QString &path);

// The per-user application-data folder; empty when it cannot be resolved.
QString ApplicationDataFolder();

// The user's Desktop folder; the home folder when it does not exist.
QString DesktopFolder();

// Whether the text is an absolute path that names an existing item.
bool NamesExistingItem(const QString &path);

// The path as a shell command takes it: every character that the shell would
// read specially (a blank, a quote, "$", ...) preceded by a backslash.
QString ShellPath(const QString &path);

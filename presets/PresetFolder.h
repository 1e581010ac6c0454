#pragma once

#include <QString>

// A preset's folder is the child of the data folder's "Text" folder named by
// the preset's internal name. Nothing makes such folders; deleting a preset
// removes its folder when there is one.

// Deletes everything inside the folder, the folder itself excepted, without
// following symbolic links: a link is removed as a link and its target is
// left alone. Reports nothing; what cannot be deleted stays.
void DeleteFilesFromFolder(const QString &folder);

// Whether a stored name can name a folder inside "Text": one plain path
// component, not empty, not "." or "..", holding no "/".
bool IsPlainFolderName(const QString &name);

// Removes the preset's folder under textFolder, and everything in it, when
// the name is a plain folder name and the folder is there. A symbolic link
// in its place is removed as a link. Nothing outside textFolder is touched.
void RemovePresetFolder(const QString &textFolder, const QString &name);

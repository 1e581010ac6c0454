#pragma once

#include <QString>

// The desktop's file manager: reveals an item or opens a folder and brings
// itself to the front.
class FileManager
{
public:
    virtual ~FileManager() = default;
    // Shows the item selected in its folder.
    virtual void ShowItem(const QString &path) = 0;
    // Opens the folder itself.
    virtual void OpenFolder(const QString &path) = 0;
};

// The file manager that the program uses: the freedesktop FileManager1
// service over D-Bus, or the desktop's default handler for the folder when no
// file manager answers. Tests install a recorder (nullptr restores it).
FileManager &InstalledFileManager();
void InstallFileManager(FileManager *manager);

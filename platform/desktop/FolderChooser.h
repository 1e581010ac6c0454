#pragma once

#include <QString>

// A modal folder chooser. Tests install their own.
class FolderChooser
{
public:
    virtual ~FolderChooser() = default;
    // The chosen folder's absolute path, or an empty text after a cancel.
    virtual QString Choose(const QString &title, const QString &prompt,
                           const QString &actionButton, const QString &startFolder) = 0;
};

FolderChooser &InstalledFolderChooser();
void InstallFolderChooser(FolderChooser *chooser); // nullptr restores the dialog

#pragma once

#include "platform/desktop/FileManager.h"

#include <QStringList>

// Records what the file manager is asked to show or open, while it lives.
class RecordingFileManager : public FileManager
{
public:
    RecordingFileManager() { InstallFileManager(this); }
    ~RecordingFileManager() override { InstallFileManager(nullptr); }

    void ShowItem(const QString &path) override { shown.append(path); }
    void OpenFolder(const QString &path) override { opened.append(path); }

    QStringList shown;
    QStringList opened;
};

#include "presets/PresetFolder.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

void DeleteFilesFromFolder(const QString &folder)
{
    std::error_code error;
    const fs::path path = folder.toStdString();
    // Only a real folder is walked; a link to one is not.
    if (!fs::is_directory(fs::symlink_status(path, error)))
        return;
    for (fs::directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error)) {
        // remove_all removes a link itself and never descends through one.
        std::error_code ignored;
        fs::remove_all(entry->path(), ignored);
    }
}

bool IsPlainFolderName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QChar(u'\0'));
}

void RemovePresetFolder(const QString &textFolder, const QString &name)
{
    if (textFolder.isEmpty() || !IsPlainFolderName(name))
        return;
    const fs::path path = fs::path(textFolder.toStdString()) / name.toStdString();
    // Three passes, each emptying the folder and then removing it: what one
    // pass leaves behind, the next one tries again.
    for (int pass = 0; pass < 3; ++pass) {
        std::error_code error;
        const fs::file_status status = fs::symlink_status(path, error);
        if (!fs::exists(status))
            return;
        if (fs::is_directory(status))
            DeleteFilesFromFolder(QString::fromStdString(path.string()));
        fs::remove(path, error);
    }
}

#include "platform/desktop/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString resourcesOverride;
}

QString ResourcesFolder()
{
    if (!resourcesOverride.isEmpty())
        return resourcesOverride;
    QDir folder(QCoreApplication::applicationDirPath());
    folder.cdUp();
    return folder.filePath(QStringLiteral("Resources"));
}

void SetResourcesFolder(const QString &path)
{
    resourcesOverride = path;
}

QString ApplicationDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString DesktopFolder()
{
    // Many Linux homes have no Desktop folder: a default folder that does not
    // exist would be shown, opened and chosen from as if it did.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return !desktop.isEmpty() && QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
}

bool NamesExistingItem(const QString &path)
{
    return QDir::isAbsolutePath(path) && QFileInfo::exists(path);
}

QString ShellPath(const QString &path)
{
    // Letters, digits and these marks need no escape; neither does any
    // character beyond ASCII.
    static const QString plain = QStringLiteral("/._-+,:@%=");
    QString escaped;
    for (const QChar c : path) {
        if (c.unicode() < 128 && !c.isLetterOrNumber() && !plain.contains(c))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

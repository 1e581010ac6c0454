/*
 * Reveals items and opens folders through the freedesktop FileManager1 D-Bus service, and falls
 * back to the desktop's URL handler when the call gets no reply. InstalledFileManager hands out
 * the manager that a test installed when one is set, otherwise the built-in one; the installed
 * pointer is not owned.
 */
#include "platform/desktop/FileManager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

// Asks the freedesktop file manager service; true when it answered.
bool CallFileManager(const QString &method, const QString &path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), method);
    // The service takes a list of file URIs and a startup id, which is left empty here.
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // Blocks for up to five seconds; an error reply or a timeout counts as no answer.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

class DesktopFileManager : public FileManager
{
public:
    void ShowItem(const QString &path) override
    {
        if (!CallFileManager(QStringLiteral("ShowItems"), path))
            QDesktopServices::openUrl(QUrl::fromLocalFile(FolderOf(path)));
    }

    void OpenFolder(const QString &path) override
    {
        if (!CallFileManager(QStringLiteral("ShowFolders"), path))
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }

private:
    // "/home/u/a.txt" gives "/home/u", while a folder gives itself.
    static QString FolderOf(const QString &path)
    {
        const QFileInfo item(path);
        return item.isDir() ? item.absoluteFilePath() : item.absolutePath();
    }
};

DesktopFileManager desktopManager;
FileManager *installedManager = nullptr;

} // namespace

FileManager &InstalledFileManager()
{
    return installedManager ? *installedManager : desktopManager;
}

void InstallFileManager(FileManager *manager)
{
    installedManager = manager;
}

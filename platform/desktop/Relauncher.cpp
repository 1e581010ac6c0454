#include "platform/desktop/Relauncher.h"

#include <QCoreApplication>
#include <QProcess>

namespace {

class HelperRelauncher : public Relauncher
{
public:
    bool Launch(const QString &helperPath) override
    {
        // The helper is told whom to wait for and what to start afterwards.
        return QProcess::startDetached(
            helperPath, {QString::number(QCoreApplication::applicationPid()),
                         QCoreApplication::applicationFilePath()});
    }
};

HelperRelauncher helperRelauncher;
Relauncher *installedRelauncher = nullptr;

} // namespace

Relauncher &InstalledRelauncher()
{
    return installedRelauncher ? *installedRelauncher : helperRelauncher;
}

void InstallRelauncher(Relauncher *relauncher)
{
    installedRelauncher = relauncher;
}

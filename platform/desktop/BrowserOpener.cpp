/*
 * Sends each address to the installed opener when one is set, otherwise to a desktop opener, built
 * on first use, that passes it to QDesktopServices.
 */
#include "platform/desktop/BrowserOpener.h"

#include <QDesktopServices>

namespace {

class DesktopBrowserOpener : public BrowserOpener
{
public:
    void OpenUrl(const QUrl &address) override { QDesktopServices::openUrl(address); }
};

BrowserOpener *installedOpener = nullptr;

} // namespace

void InstallBrowserOpener(BrowserOpener *opener)
{
    installedOpener = opener;
}

BrowserOpener &InstalledBrowserOpener()
{
    static DesktopBrowserOpener desktop;
    return installedOpener ? *installedOpener : desktop;
}

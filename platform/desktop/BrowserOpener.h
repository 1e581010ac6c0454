#pragma once

#include <QUrl>

// Opens a web address in the user's browser. Nobody is told whether the page
// opened.
class BrowserOpener
{
public:
    virtual ~BrowserOpener() = default;
    virtual void OpenUrl(const QUrl &address) = 0;
};

// The opener that the program uses: the desktop's default browser unless
// another one is installed (tests install a recording one). Not owned;
// installing nullptr goes back to the desktop's.
void InstallBrowserOpener(BrowserOpener *opener);
BrowserOpener &InstalledBrowserOpener();

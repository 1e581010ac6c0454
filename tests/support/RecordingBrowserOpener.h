#pragma once

#include "platform/desktop/BrowserOpener.h"

#include <QList>
#include <QUrl>

// A browser opener for tests: it records every address it is asked to open.
// Installs itself while it lives.
class RecordingBrowserOpener : public BrowserOpener
{
public:
    RecordingBrowserOpener() { InstallBrowserOpener(this); }
    ~RecordingBrowserOpener() override { InstallBrowserOpener(nullptr); }

    void OpenUrl(const QUrl &address) override { opened.append(address); }

    QList<QUrl> opened;
};

#pragma once

#include "platform/desktop/MessageBox.h"

#include <QStringList>

#include <functional>

// Records the text of every message box instead of showing it, while it lives.
class RecordingMessageBox : public MessageBoxPresenter
{
public:
    RecordingMessageBox() { InstallMessageBoxPresenter(this); }
    ~RecordingMessageBox() override { InstallMessageBoxPresenter(nullptr); }

    void Show(const QString &text) override
    {
        texts.append(text);
        if (onShow)
            onShow();
    }

    QStringList texts;
    // Runs while the box would be open, before it closes.
    std::function<void()> onShow;
};

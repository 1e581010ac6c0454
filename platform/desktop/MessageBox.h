#pragma once

#include <QString>

// Every message box with one OK button goes through here, so that tests can
// replace the modal box with a recorder.
class MessageBoxPresenter
{
public:
    virtual ~MessageBoxPresenter() = default;
    // Returns once the user has closed the box.
    virtual void Show(const QString &text) = 0;
};

// Shows a modal box with the text and one OK button, and waits for it to close.
void MsgBox(const QString &text);

// Replaces the modal box (nullptr restores it). Not owned.
void InstallMessageBoxPresenter(MessageBoxPresenter *presenter);

#pragma once

#include <QString>

// Every Yes/No question goes through here, so that tests can answer it in
// place of a user.
class CautionDialogPresenter
{
public:
    virtual ~CautionDialogPresenter() = default;
    // Returns once the user has answered; true for "Yes".
    virtual bool AskYesNo(const QString &message, const QString &explanation) = 0;
};

// Shows a modal caution dialog with the message, the explanation below it and
// the buttons "Yes" and "No". Escape and closing the dialog answer "No".
bool CautionYesNo(const QString &message, const QString &explanation = {});

// Replaces the modal dialog (nullptr restores it). Not owned.
void InstallCautionDialogPresenter(CautionDialogPresenter *presenter);

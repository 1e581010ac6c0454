#pragma once

#include "platform/desktop/CautionDialog.h"

#include <QStringList>

// Answers every Yes/No question with a set answer and records the questions,
// while it lives.
class RecordingCautionDialog : public CautionDialogPresenter
{
public:
    RecordingCautionDialog() { InstallCautionDialogPresenter(this); }
    ~RecordingCautionDialog() override { InstallCautionDialogPresenter(nullptr); }

    bool AskYesNo(const QString &message, const QString &explanation) override
    {
        messages.append(message);
        explanations.append(explanation);
        return answerYes;
    }

    bool answerYes = false;
    QStringList messages;
    QStringList explanations;
};

/*
 * Asks Yes/No questions through an installed presenter when one is set, otherwise through one
 * modal warning box made once for the whole run, so installing nullptr brings the box back.
 */
#include "platform/desktop/CautionDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

class ModalCautionDialog : public CautionDialogPresenter
{
public:
    bool AskYesNo(const QString &message, const QString &explanation) override
    {
        QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), message);
        box.setInformativeText(explanation);
        QPushButton *yes = box.addButton(QStringLiteral("Yes"), QMessageBox::YesRole);
        QPushButton *no = box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
        // Yes is the default, so pressing Enter agrees.
        box.setDefaultButton(yes);
        // Backing out of the question must never count as agreeing to it.
        box.setEscapeButton(no);
        box.exec();
        // Anything other than a click on Yes, Escape or closing included, counts as No.
        return box.clickedButton() == yes;
    }
};

ModalCautionDialog modalDialog;
CautionDialogPresenter *installedPresenter = nullptr;

} // namespace

bool CautionYesNo(const QString &message, const QString &explanation)
{
    return (installedPresenter ? installedPresenter : &modalDialog)->AskYesNo(message, explanation);
}

void InstallCautionDialogPresenter(CautionDialogPresenter *presenter)
{
    installedPresenter = presenter;
}

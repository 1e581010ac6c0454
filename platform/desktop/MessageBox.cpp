/*
 * Routes MsgBox to the presenter that a test installed when one is set, otherwise to a modal box
 * with one OK button, titled with the application's display name.
 */
#include "platform/desktop/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace {

class ModalMessageBox : public MessageBoxPresenter
{
public:
    void Show(const QString &text) override
    {
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                        QMessageBox::Ok);
        // exec() blocks until the box is closed.
        box.exec();
    }
};

ModalMessageBox modalBox;
MessageBoxPresenter *installedPresenter = nullptr;

} // namespace

void MsgBox(const QString &text)
{
    (installedPresenter ? installedPresenter : &modalBox)->Show(text);
}

void InstallMessageBoxPresenter(MessageBoxPresenter *presenter)
{
    installedPresenter = presenter;
}

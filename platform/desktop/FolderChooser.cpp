#include "platform/desktop/FolderChooser.h"

#include <QFileDialog>

namespace {

class DialogFolderChooser : public FolderChooser
{
public:
    QString Choose(const QString &title, const QString &prompt, const QString &actionButton,
                   const QString &startFolder) override
    {
        QFileDialog dialog(nullptr, title, startFolder);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        dialog.setLabelText(QFileDialog::LookIn, prompt);
        dialog.setLabelText(QFileDialog::Accept, actionButton);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }
};

DialogFolderChooser dialogChooser;
FolderChooser *installedChooser = nullptr;

} // namespace

FolderChooser &InstalledFolderChooser()
{
    return installedChooser ? *installedChooser : dialogChooser;
}

void InstallFolderChooser(FolderChooser *chooser)
{
    installedChooser = chooser;
}

/*
 * Runs a modal folder dialog from Qt's own widgets and adds a prompt row above its controls.
 * InstalledFolderChooser returns the chooser that a test installed when one is set, otherwise this
 * dialog.
 */
#include "platform/desktop/FolderChooser.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

namespace {

// Puts the prompt on a row of its own above the dialog's controls, leaving
// the "Look in:" label and the folder box as they are.
void AddPrompt(QFileDialog &dialog, const QString &prompt)
{
    auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
    if (grid == nullptr || prompt.isEmpty())
        return;
    struct Placed
    {
        QLayoutItem *item;
        int row, column, rowSpan, columnSpan;
    };
    QList<Placed> items;
    // Each item's position is read before takeAt(0), because taking it moves the next item to
    // index 0.
    while (grid->count() > 0) {
        Placed placed{};
        grid->getItemPosition(0, &placed.row, &placed.column, &placed.rowSpan, &placed.columnSpan);
        placed.item = grid->takeAt(0);
        items.append(placed);
    }
    auto *label = new QLabel(prompt, &dialog);
    label->setObjectName(QStringLiteral("Prompt"));
    label->setWordWrap(true);
    // A column span of -1 stretches the prompt across every column.
    grid->addWidget(label, 0, 0, 1, -1);
    for (const Placed &placed : std::as_const(items))
        grid->addItem(placed.item, placed.row + 1, placed.column, placed.rowSpan, placed.columnSpan);
}

class DialogFolderChooser : public FolderChooser
{
public:
    QString Choose(const QString &title, const QString &prompt, const QString &actionButton,
                   const QString &startFolder) override
    {
        QFileDialog dialog(nullptr, title, startFolder);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        // AddPrompt leaves the dialog as it is when its layout is not a grid or the prompt is
        // empty.
        AddPrompt(dialog, prompt);
        dialog.setLabelText(QFileDialog::Accept, actionButton);
        // A cancel and an empty selection both give an empty path.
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

/*
 * Sets up a dialog window in one pass: its flags, modality and title first, then the content area
 * and the shared menus, and finally its place relative to an owner.
 */
#include "shell/Dialogs.h"

#include "platform/desktop/WindowPosition.h"
#include "shell/App.h"
#include "shell/SecondaryWindowMenus.h"
#include "widgets/WindowBuilder.h"

#include <QMainWindow>

QWidget &SetUpDialog(QMainWindow &dialog, QSize contentSize, const QString &titleSuffix, const QWidget *owner,
                     std::optional<QPoint> offset)
{
    // The window deletes itself when closed, so no pointer to it may be kept afterwards.
    dialog.setAttribute(Qt::WA_DeleteOnClose);
    // A close box and a minimise box, no maximise box.
    dialog.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowMinimizeButtonHint);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowTitle(TheApp().AppTitle + titleSuffix);
    QWidget &content = SetUpContent(dialog, contentSize);
    UseSecondaryWindowMenus(dialog);

    if (owner == nullptr)
        owner = TheApp().MainWindow();
    // With no main window yet, the dialog is left unplaced.
    if (owner == nullptr)
        return content;
    if (offset) {
        const QPoint place = ContentPosition(*owner) + *offset;
        // The size is settled first so that the move works from the final frame.
        dialog.adjustSize();
        MoveContentTo(dialog, place.x(), place.y());
    } else {
        PlaceAboveOwner(dialog, *owner);
    }
    return content;
}

#include "batch/BatchProgress.h"

#include "shell/Dialogs.h"
#include "shell/MenuBar1.h"
#include "widgets/WindowBuilder.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>

namespace {

const ControlRecord Members[] = {
    {ControlKind::Label, "ProgressText", OnContent, 20, 16, 380, 22, "", "", 12},
    {ControlKind::Label, "MovieText", OnContent, 20, 44, 380, 22, "", "", 12},
};

} // namespace

BatchProgress::BatchProgress(QWidget &mainWindow)
{
    setObjectName(QStringLiteral("BatchProgress"));
    QWidget &content = SetUpDialog(*this, {ContentWidth, ContentHeight}, QStringLiteral(": Watermarking"), &mainWindow);
    // Nothing to press, and no menu command, while the run lasts: it ends
    // the window itself.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    MenuBar1::Shared().SetEnableMenuItems(this, [](MenuBar1 &bar) {
        for (QMenu *menu : bar.Menus())
            for (QAction *item : menu->actions())
                item->setEnabled(false);
    });
    BuildControls(content, Members);
    SetTabStops(content, {});
    BindControl(content, ProgressText, "ProgressText");
    BindControl(content, MovieText, "MovieText");
    QFont bold = ProgressText->font();
    bold.setBold(true);
    ProgressText->setFont(bold);
    show();
}

void BatchProgress::ShowMovie(int number, int count, const QString &path)
{
    ProgressText->setText(QStringLiteral("Watermarking %1 of %2").arg(number).arg(count));
    const QString name = QFileInfo(path).fileName();
    MovieText->setText(MovieText->fontMetrics().elidedText(name, Qt::ElideMiddle, MovieText->width()));
    MovieText->setToolTip(path);
    // The window is modal: what the user pressed meanwhile on the main window
    // is refused here rather than handled once the run is over.
    QCoreApplication::processEvents();
}

void BatchProgress::Finish()
{
    QCoreApplication::processEvents();
    CloseAtTheEnd();
}

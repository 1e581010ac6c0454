/*
 * ConvertMovieToFile asks the presenter for a choice, runs an ExportTask that the presenter
 * watches, waits if it is still running, then shows any message. The default presenter uses the
 * export and progress windows; InstallExportPresenter replaces it, and null restores the default.
 */
#include "platform/exportui/MovieExportService.h"

#include "platform/desktop/MessageBox.h"
#include "platform/export/ExportTask.h"
#include "platform/exportui/ExportProgressWindow.h"

#include <QApplication>
#include <QFileInfo>

namespace {

class ExportWindows : public ExportPresenter
{
public:
    std::optional<ExportChoice> Choose(const QString &proposedFile, QSize pictureSize) override
    {
        ExportDialog dialog(proposedFile, pictureSize, QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.Choice();
    }

    void Watch(ExportTask &task, const QString &fileName) override
    {
        ExportProgressWindow window(task, fileName, QApplication::activeWindow());
        // The window is built and connected before the task starts, so none of its signals are
        // missed.
        task.Start();
        // A very short export may end before the window opens.
        if (task.IsRunning())
            window.exec();
    }
};

ExportWindows windows;
ExportPresenter *installedPresenter = nullptr;

ExportPresenter &Presenter()
{
    return installedPresenter ? *installedPresenter : windows;
}

}

void InstallExportPresenter(ExportPresenter *presenter)
{
    installedPresenter = presenter;
}

bool ConvertMovieToFile(const QString &moviePath, QSize pictureSize, const QString &proposedFile)
{
    const std::optional<ExportChoice> choice = Presenter().Choose(proposedFile, pictureSize);
    if (!choice)
        return false;
    ExportTask task(moviePath, choice->target, choice->settings);
    Presenter().Watch(task, QFileInfo(choice->target).fileName());
    // A local event loop waits for Finished, so the task is never destroyed while running.
    if (task.IsRunning()) {
        // Whoever watched it let go early: the export still ends before this does.
        QEventLoop wait;
        QObject::connect(&task, &ExportTask::Finished, &wait, &QEventLoop::quit);
        wait.exec();
    }
    // A failure says why; a finished export may have more to tell.
    if (task.Result().outcome != ExportResult::Outcome::Cancelled && !task.Result().message.isEmpty())
        MsgBox(task.Result().message);
    // True only for a finished export; cancelling or failing gives false.
    return task.Result().outcome == ExportResult::Outcome::Exported;
}

#include "batch/MovieExportService.h"

#include "batch/ExportProgressWindow.h"
#include "platform/desktop/MessageBox.h"
#include "platform/export/ExportTask.h"

#include <QEventLoop>
#include <QFileInfo>

namespace {

// Shows a window, which is modal and discarded when closed, and returns once
// it is gone: the command that opened it waits for it.
void ShowUntilClosed(QWidget *window)
{
    QEventLoop wait;
    QObject::connect(window, &QObject::destroyed, &wait, &QEventLoop::quit);
    window->show();
    wait.exec();
}

class ExportWindows : public ExportPresenter
{
public:
    std::optional<ExportChoice> Choose(const QString &proposedFile, QSize pictureSize) override
    {
        std::optional<ExportChoice> chosen;
        auto *dialog = new ExportDialog(proposedFile, pictureSize);
        QObject::connect(dialog, &ExportDialog::Chosen, [&chosen](const ExportChoice &choice) { chosen = choice; });
        ShowUntilClosed(dialog);
        return chosen;
    }

    void Watch(ExportTask &task, const QString &fileName) override
    {
        auto *window = new ExportProgressWindow(task, fileName);
        task.Start();
        ShowUntilClosed(window);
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
    if (task.IsRunning()) {
        // Whoever watched it let go early: the export still ends before this does.
        QEventLoop wait;
        QObject::connect(&task, &ExportTask::Finished, &wait, &QEventLoop::quit);
        wait.exec();
    }
    // A failure says why; a finished export may have more to tell.
    if (task.Result().outcome != ExportResult::Outcome::Cancelled && !task.Result().message.isEmpty())
        MsgBox(task.Result().message);
    return task.Result().outcome == ExportResult::Outcome::Exported;
}

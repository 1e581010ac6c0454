/*
 * Shows a running ExportTask in a progress bar scaled to 1000 steps, with a time-left estimate
 * drawn from a clock started at construction. The task's Progressed signal updates both, and its
 * Finished signal closes the window. Cancel, Escape and the close box all lead to
 * CancelButton_Action. While the task runs, that asks it to stop and refuses the close, so the
 * window stays until Finished.
 */
#include "batch/ExportProgressWindow.h"

#include "platform/export/ExportTask.h"
#include "shell/Dialogs.h"
#include "widgets/WindowBuilder.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <cmath>

namespace {

const ControlRecord Members[] = {
    {ControlKind::Label, "TitleText", OnContent, 20, 14, 340, 22, "", "", 12},
    {ControlKind::ProgressBar, "ProgressBar", OnContent, 20, 42, 340, 22, "", "", 12},
    {ControlKind::Label, "TimeLeftText", OnContent, 20, 74, 240, 22, "", "", 12},
    {ControlKind::PushButton, "CancelButton", OnContent, 270, 74, 90, 22, "Cancel", "", 12},
};

// Gives the bar tenth-of-a-percent steps: a fraction of 0.4567 shows as 457.
constexpr int kSteps = 1000;

} // namespace

ExportProgressWindow::ExportProgressWindow(ExportTask &task, const QString &fileName) : task_(task)
{
    setObjectName(QStringLiteral("ExportProgressWindow"));
    SetUpDialog(*this, {ContentWidth, ContentHeight}, QStringLiteral(": Exporting"));
    CreateControls();
    TitleText->setText(QStringLiteral("Exporting \"%1\"").arg(fileName));

    connect(CancelButton, &QPushButton::clicked, this, &ExportProgressWindow::CancelButton_Action);
    connect(&task_, &ExportTask::Progressed, this, &ExportProgressWindow::Progressed);
    connect(&task_, &ExportTask::Finished, this, &QMainWindow::close);
    clock_.start();
}

void ExportProgressWindow::CreateControls()
{
    QWidget &content = *centralWidget();
    BuildControls(content, Members);
    SetTabStops(content, {});
    BindControl(content, TitleText, "TitleText");
    BindControl(content, ProgressBar, "ProgressBar");
    BindControl(content, TimeLeftText, "TimeLeftText");
    BindControl(content, CancelButton, "CancelButton");
    ProgressBar->setRange(0, kSteps);
    ProgressBar->setValue(0);
    ProgressBar->setFormat(QStringLiteral("%p%"));
}

void ExportProgressWindow::Progressed(double fraction)
{
    // The clamp keeps a fraction below 0 or above 1 inside the bar's range.
    ProgressBar->setValue(int(std::lround(std::clamp(fraction, 0.0, 1.0) * kSteps)));
    // After Cancel is pressed the label keeps "Cancelling..." instead of an estimate.
    if (CancelButton->isEnabled())
        TimeLeftText->setText(TimeLeft(fraction, clock_.elapsed()));
}

// The window stays until the export has stopped, so that nothing is left
// half-written behind it.
void ExportProgressWindow::CancelButton_Action()
{
    if (!task_.IsRunning()) {
        close();
        return;
    }
    task_.Cancel();
    CancelButton->setEnabled(false);
    TimeLeftText->setText(QStringLiteral("Cancelling..."));
}

void ExportProgressWindow::closeEvent(QCloseEvent *event)
{
    // A close while the task runs becomes a cancel request, and the window stays open.
    if (task_.IsRunning()) {
        event->ignore();
        CancelButton_Action();
        return;
    }
    QMainWindow::closeEvent(event);
}

void ExportProgressWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        CancelButton_Action();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

QString ExportProgressWindow::TimeLeft(double fraction, qint64 elapsedMilliseconds)
{
    // Too early, the estimate jumps about.
    if (fraction < 0.01 || elapsedMilliseconds < 1000)
        return QStringLiteral("Estimating the time left...");
    // Past the end there is nothing left to show, so the text is empty.
    if (fraction >= 1)
        return {};
    // Assumes the rest goes at the pace so far: 20 s elapsed at 0.25 done gives 20 × 0.75 / 0.25 =
    // 60 s.
    const qint64 seconds = std::llround(elapsedMilliseconds / 1000.0 * (1 - fraction) / fraction);
    if (seconds < 60)
        return seconds <= 1 ? QStringLiteral("About 1 second left") : QStringLiteral("About %1 seconds left").arg(seconds);
    // Rounds to the nearest minute: 60 s to 89 s read as 1 minute and 90 s as 2. For example, 3725
    // s becomes 62 minutes, shown as "About 1 h 2 min left".
    const qint64 minutes = (seconds + 30) / 60;
    if (minutes < 60)
        return minutes == 1 ? QStringLiteral("About 1 minute left") : QStringLiteral("About %1 minutes left").arg(minutes);
    return QStringLiteral("About %1 h %2 min left").arg(minutes / 60).arg(minutes % 60);
}

/*
 * Shows a running ExportTask: a 1000-step bar and a time estimate updated from its Progressed
 * signal, closing itself when the task emits Finished. The clock starts when the window is built,
 * so estimates count from then. While the task runs, reject cancels it and waits instead of
 * closing.
 */
#include "platform/exportui/ExportProgressWindow.h"

#include "platform/export/ExportTask.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A thousand steps give tenths of a percent.
constexpr int kSteps = 1000;

}

ExportProgressWindow::ExportProgressWindow(ExportTask &task, const QString &fileName, QWidget *parent)
    : QDialog(parent), task_(task)
{
    setObjectName(QStringLiteral("ExportProgressWindow"));
    setWindowTitle(tr("Exporting"));
    setModal(true);

    auto *title = new QLabel(tr("Exporting \"%1\"").arg(fileName), this);
    title->setObjectName(QStringLiteral("TitleText"));
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar"));
    bar_->setRange(0, kSteps);
    bar_->setValue(0);
    bar_->setFormat(QStringLiteral("%p%"));
    timeLeft_ = new QLabel(this);
    timeLeft_->setObjectName(QStringLiteral("TimeLeftText"));
    cancel_ = new QPushButton(tr("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("CancelButton"));
    cancel_->setAutoDefault(false);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(timeLeft_, 1);
    bottom->addWidget(cancel_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(bar_);
    layout->addLayout(bottom);
    setMinimumWidth(380);

    connect(cancel_, &QPushButton::clicked, this, &ExportProgressWindow::reject);
    connect(&task_, &ExportTask::Progressed, this, &ExportProgressWindow::Progressed);
    connect(&task_, &ExportTask::Finished, this, &QDialog::accept);
    clock_.start();
}

void ExportProgressWindow::Progressed(double fraction)
{
    // Out-of-range fractions are clamped first: 0.4567 becomes step 457.
    bar_->setValue(int(std::lround(std::clamp(fraction, 0.0, 1.0) * kSteps)));
    // Once cancelling, the label keeps saying so.
    if (cancel_->isEnabled())
        timeLeft_->setText(TimeLeft(fraction, clock_.elapsed()));
}

// The window stays until the export has stopped, so that nothing is left
// half-written behind it.
void ExportProgressWindow::reject()
{
    // When the task has stopped, reject closes as usual; otherwise the task's Finished signal
    // closes the window.
    if (!task_.IsRunning()) {
        QDialog::reject();
        return;
    }
    task_.Cancel();
    cancel_->setEnabled(false);
    timeLeft_->setText(tr("Cancelling..."));
}

QString ExportProgressWindow::TimeLeft(double fraction, qint64 elapsedMilliseconds)
{
    // Too early, the estimate jumps about.
    if (fraction < 0.01 || elapsedMilliseconds < 1000)
        return tr("Estimating the time left...");
    if (fraction >= 1)
        return {};
    // Remaining time is elapsed time times the part left over the part done: 30 s at 0.25 gives 30
    // x 0.75 / 0.25 = 90 s.
    const qint64 seconds = std::llround(elapsedMilliseconds / 1000.0 * (1 - fraction) / fraction);
    if (seconds < 60)
        return seconds <= 1 ? tr("About 1 second left") : tr("About %1 seconds left").arg(seconds);
    // Rounds to the nearest minute: 90 s gives 2 minutes.
    const qint64 minutes = (seconds + 30) / 60;
    if (minutes < 60)
        return minutes == 1 ? tr("About 1 minute left") : tr("About %1 minutes left").arg(minutes);
    // For example, 3700 s gives 62 minutes, shown as 1 h 2 min.
    return tr("About %1 h %2 min left").arg(minutes / 60).arg(minutes % 60);
}

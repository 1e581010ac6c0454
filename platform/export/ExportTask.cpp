/*
 * Runs ExportMovie once on a worker thread and relays its progress and its end to the task's own
 * thread through queued calls.
 */
#include "platform/export/ExportTask.h"

#include <QThread>

ExportTask::ExportTask(QString source, QString target, ExportSettings settings, QObject *parent)
    : QObject(parent), source_(std::move(source)), target_(std::move(target)), settings_(settings)
{
    control_.progress = [this](double fraction) {
        // Queued to this object, so Progressed is emitted on the task's thread and not on the
        // worker's.
        QMetaObject::invokeMethod(this, [this, fraction] { emit Progressed(fraction); }, Qt::QueuedConnection);
    };
}

ExportTask::~ExportTask()
{
    if (thread_) {
        control_.cancel = true;
        thread_->wait();
    }
}

void ExportTask::Start()
{
    // thread_ stays set after a run, so a task starts at most once.
    if (running_ || thread_)
        return;
    running_ = true;
    thread_.reset(QThread::create([this] { result_ = ExportMovie(source_, target_, settings_, control_); }));
    connect(thread_.get(), &QThread::finished, this, [this] {
        running_ = false;
        emit Finished();
    });
    thread_->start();
}

void ExportTask::Cancel()
{
    control_.cancel = true;
}

bool ExportTask::IsRunning() const
{
    return running_;
}

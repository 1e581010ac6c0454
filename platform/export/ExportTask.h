#pragma once

#include "platform/export/MovieExporter.h"

#include <QObject>

#include <memory>

class QThread;

// One export run on a thread of its own, so the windows keep painting. Its
// signals arrive on the thread that made the task.
class ExportTask : public QObject
{
    Q_OBJECT

public:
    ExportTask(QString source, QString target, ExportSettings settings, QObject *parent = nullptr);
    // Waits for a running export to stop.
    ~ExportTask() override;

    void Start();
    // Asks the export to stop; Finished follows with Cancelled, or with the
    // outcome it had already reached.
    void Cancel();
    bool IsRunning() const;
    const ExportResult &Result() const { return result_; }

signals:
    void Progressed(double fraction);
    void Finished();

private:
    QString source_;
    QString target_;
    ExportSettings settings_;
    ExportControl control_;
    ExportResult result_;
    std::unique_ptr<QThread> thread_;
    bool running_ = false;
};

#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QThread;

// Copies a dropped movie into the preview file away from the event loop, so
// that a long movie does not freeze the window: the copy only moves bytes
// (or rewraps packets) at disk speed and decodes nothing, but that can still
// take seconds. The target is never half-written: the movie engine writes a
// temporary file beside it and renames it into place.
class PreviewCopy : public QObject
{
    Q_OBJECT

public:
    explicit PreviewCopy(QObject *parent = nullptr);
    // Stops a copy still running, so that its thread never outlives it.
    ~PreviewCopy() override;

    // Starts copying; false, starting nothing, while a copy runs already.
    bool Start(const QString &source, const QString &target);
    bool IsRunning() const { return thread != nullptr; }
    // Stops a running copy and waits for its thread: the copy's temporary
    // file is removed, the target left as it was, and Finished not emitted.
    // The program's quit does the same.
    void Stop();

signals:
    // On the event loop, once the copy has ended; `error` says why it failed.
    void Finished(bool copied, const QString &error);

private:
    QThread *thread = nullptr;
    // Counts the copies started and stopped; a copy's end is heard only
    // while it is the latest.
    quint64 copies = 0;
    std::shared_ptr<std::atomic_bool> stopping;
};

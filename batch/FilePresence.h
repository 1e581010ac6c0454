#pragma once

#include "batch/JobThread.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// Whether a file (or folder) is there at that path.
bool FileExists(const QString &path);

// Finds out away from the event loop which of a list of files are there, so
// that a look at thousands of files never holds up the windows.
class FilePresence : public QObject
{
    Q_OBJECT

public:
    using Exists = std::function<bool(const QString &path)>;

    explicit FilePresence(QObject *parent = nullptr);
    // Stops a look still running, so that its thread never outlives it.
    ~FilePresence() override;

    // Starts a look: a file is there when its path is not empty and `exists`
    // holds for it. False, starting nothing, while a look runs.
    bool Start(const QStringList &paths, const Exists &exists);
    bool IsRunning() const { return running; }
    // Ends a running look unheard.
    void Stop();

signals:
    // On the event loop: the paths looked at, and for each in turn whether
    // its file is there.
    void Looked(const QStringList &paths, const QList<bool> &present);

private:
    JobThread thread;
    bool running = false;
    quint64 looks = 0; // a look's end is heard only while it is the latest
};

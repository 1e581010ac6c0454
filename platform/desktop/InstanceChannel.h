#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// How a later start of the program reaches the one already running on the
// same data folder: the running one listens on a local socket named after
// the folder, and a later start asks it through that socket to bring its
// windows forward. The socket lives in the user's runtime folder
// ($XDG_RUNTIME_DIR) or, without one, in the system's folder for temporary
// files, never in the data folder, and only its user can reach it.
class InstanceChannel : public QObject
{
    Q_OBJECT

public:
    explicit InstanceChannel(QObject *parent = nullptr);

    // Starts listening for later starts on the data folder `folder`. Only
    // the holder of the folder's lock listens, so a socket left by one that
    // ended without closing it is replaced.
    bool Listen(const QString &folder);

    // Asks the program listening for the data folder `folder` to come
    // forward; true once it has answered, false when nothing answers within
    // `timeoutMilliseconds`.
    static bool AskToComeForward(const QString &folder, int timeoutMilliseconds);

signals:
    void ComeForwardAsked();

private:
    void Answer();

    QLocalServer server_;
};

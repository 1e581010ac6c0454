#include "platform/desktop/InstanceChannel.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>

namespace {

const QByteArray kRequest = QByteArrayLiteral("come forward\n");
const QByteArray kAnswer = QByteArrayLiteral("coming\n");

// The longest path that a local socket's address holds.
constexpr int kLongestSocketPath = 107;

// The same name for every spelling of the folder's path, short enough for a
// socket's path. The socket lives in the user's runtime folder, which the
// desktop empties when the user's session ends, so that one left by a
// program that was killed does not stay; without one, in the folder for
// temporary files.
QString ServerName(const QString &folder)
{
    const QFileInfo info(folder);
    const QString path = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    const QString name = QStringLiteral("tambrelix-") + QString::fromLatin1(digest);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || !QDir::isAbsolutePath(runtime) || !QFileInfo(runtime).isDir())
        return name;
    const QString socket = QDir(runtime).filePath(name);
    return QFile::encodeName(socket).size() <= kLongestSocketPath ? socket : name;
}

}

InstanceChannel::InstanceChannel(QObject *parent) : QObject(parent)
{
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &InstanceChannel::Answer);
}

bool InstanceChannel::Listen(const QString &folder)
{
    const QString name = ServerName(folder);
    QLocalServer::removeServer(name);
    return server_.listen(name);
}

void InstanceChannel::Answer()
{
    while (QLocalSocket *socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto read = [this, socket] {
            if (!socket->canReadLine())
                return;
            const bool asked = socket->readLine() == kRequest;
            if (asked) {
                socket->write(kAnswer);
                socket->flush();
            }
            socket->disconnectFromServer();
            if (asked)
                emit ComeForwardAsked();
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        // The request may have come with the connection.
        read();
    }
}

bool InstanceChannel::AskToComeForward(const QString &folder, int timeoutMilliseconds)
{
    const QDeadlineTimer deadline(timeoutMilliseconds);
    QLocalSocket socket;
    socket.connectToServer(ServerName(folder));
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    socket.write(kRequest);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    return socket.readLine() == kAnswer;
}

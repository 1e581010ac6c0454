#include "tests/support/BuiltProgram.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <unistd.h>

namespace {

// The TCP port that the process listens on, 0 while it listens on none: its
// display's server, on the port that the system chose as the server bound it.
quint16 ListeningPort(qint64 pid)
{
    QSet<QByteArray> sockets;
    const QDir descriptors(QString("/proc/%1/fd").arg(pid));
    for (const QString &descriptor : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const QByteArray path = QFile::encodeName(descriptors.filePath(descriptor));
        if (::readlink(path.constData(), target, sizeof target - 1) > 0 && QByteArray(target).startsWith("socket:["))
            sockets.insert(QByteArray(target).mid(8).chopped(1));
    }
    for (const char *table : {"tcp", "tcp6"}) {
        QFile file(QString("/proc/%1/net/%2").arg(pid).arg(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Each line: number, local address:port, remote one, state, ...,
        // inode; state 0A is listening.
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() > 9 && fields[3] == "0A" && sockets.contains(fields[9]))
                return fields[1].split(':').last().toUShort(nullptr, 16);
        }
    }
    return 0;
}

bool ReadExactly(QTcpSocket &socket, qint64 count, QByteArray &into)
{
    into.clear();
    while (into.size() < count) {
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(30000))
            return false;
        into += socket.read(count - into.size());
    }
    return true;
}

// Greets the program's display, served over VNC, as a viewer would, and
// keeps the connection for key presses.
bool ConnectToDisplay(QTcpSocket &socket, quint16 port)
{
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(30000))
        return false;
    QByteArray bytes;
    if (!ReadExactly(socket, 12, bytes) || !bytes.startsWith("RFB 003."))
        return false;
    const QByteArray version = bytes;
    socket.write(version);
    if (version.startsWith("RFB 003.003")) {
        if (!ReadExactly(socket, 4, bytes))
            return false;
    } else {
        if (!ReadExactly(socket, 1, bytes) || !ReadExactly(socket, quint8(bytes[0]), bytes))
            return false;
        socket.write(QByteArray(1, '\x01'));
        if (version.startsWith("RFB 003.008") && !ReadExactly(socket, 4, bytes))
            return false;
    }
    socket.write(QByteArray(1, '\x01')); // shared session
    if (!ReadExactly(socket, 24, bytes))
        return false;
    return ReadExactly(socket, qFromBigEndian<quint32>(bytes.constData() + 20), bytes);
}

// Presses Return in the display, as a user closing a message box would.
// A display closed meanwhile belongs to a program that is quitting: what it
// quits with is for the caller to check.
bool PressReturn(QTcpSocket &socket)
{
    if (socket.state() != QAbstractSocket::ConnectedState)
        return true;
    for (char down : {'\x01', '\x00'}) {
        QByteArray key(8, '\0');
        key[0] = 4; // key event
        key[1] = down;
        qToBigEndian<quint32>(0xff0d, key.data() + 4);
        socket.write(key);
    }
    return socket.waitForBytesWritten(30000) || socket.state() != QAbstractSocket::ConnectedState;
}

} // namespace

// The built program, started as a user would start it.
class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    void firstStartMakesTheDataFolderAndKeepsRunning()
    {
        QTemporaryDir home;
        QProcess program;
        QVERIFY(StartBuiltProgram(program, home.path()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home.filePath("Tambrelix/Tambrelix")), 60000);
        QVERIFY(QFile::exists(home.filePath("Tambrelix/Preferences.txt")));
        QVERIFY(QDir(home.filePath("Tambrelix/Text")).exists());
        QVERIFY(!program.waitForFinished(500));
        program.terminate();
        QVERIFY(program.waitForFinished(60000));
    }

    void refusedDatabaseQuitsWithAFailureOnceTheBoxIsClosed()
    {
        QTemporaryDir home;
        QDir(home.path()).mkdir("Tambrelix");
        QFile damaged(home.filePath("Tambrelix/Tambrelix"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(4096, 'z'));
        damaged.close();

        QProcess program;
        QVERIFY(StartBuiltProgram(program, home.path(), "vnc:port=0"));
        quint16 port = 0;
        // The program opens its display once it has started: under load
        // that takes a while.
        QVERIFY(QTest::qWaitFor([&] { return (port = ListeningPort(program.processId())) != 0; }, 60000));
        QTcpSocket display;
        QVERIFY(ConnectToDisplay(display, port));
        QVERIFY(!program.waitForFinished(1000)); // the box waits for the user
        // A key pressed before the box has the focus is lost: Return is
        // pressed again until the program quits.
        QDeadlineTimer deadline(60000);
        do
            QVERIFY(PressReturn(display));
        while (!program.waitForFinished(500) && !deadline.hasExpired());
        QCOMPARE(program.state(), QProcess::NotRunning);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QCOMPARE(QFile(home.filePath("Tambrelix/Tambrelix")).size(), 4096);
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_Program.moc"

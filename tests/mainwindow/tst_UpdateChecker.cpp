/*
 * Checks UpdateChecker in two ways. ReplyMessage turns a program version, a program name and the
 * server's reply text into the message the user sees, and a full request goes over HTTP to a small
 * server on loopback. OneReplyServer listens on a free local port, waits for a complete request
 * header, answers with a fixed status line and body, and keeps the request bytes for later checks.
 * The checker's message box is replaced by a lambda that records each text, so the asynchronous
 * answer can be awaited with QTRY_COMPARE.
 */
#include "mainwindow/UpdateChecker.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

const QString NoUpdate =
    QStringLiteral("There is no update available.  You are currently running the latest version of Tambrelix");
const QString Failure = QStringLiteral("An error occured\n\nFailed to check for new updates.");
const QString BadProgramVersion = QStringLiteral("An error has occured.\n\nFailed to check for new updates...");

// Answers every connection once with the given status line and body.
class OneReplyServer : public QObject
{
public:
    OneReplyServer(const QByteArray &statusLine, const QByteArray &body)
    {
        // No port is given, so the system picks a free one. Address reads it back with serverPort.
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this, statusLine, body] {
            QTcpSocket *socket = server.nextPendingConnection();
            // The socket is the context object, so this handler is removed together with the
            // socket.
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, statusLine, body] {
                request += socket->readAll();
                // A request can arrive in pieces. The answer waits for the blank line that ends
                // the header, and a GET has no body after it.
                if (!request.contains("\r\n\r\n"))
                    return;
                // Content-Length and Connection: close tell the client where the body ends.
                socket->write("HTTP/1.1 " + statusLine + "\r\nContent-Length: " + QByteArray::number(body.size())
                              + "\r\nConnection: close\r\n\r\n" + body);
                // disconnectFromHost sends any pending bytes first and then closes, so the client
                // receives the whole answer.
                socket->disconnectFromHost();
            });
        });
    }

    QUrl Address(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path));
    }

    // Bytes from every connection accumulate here, and the tests check only how they start.
    QByteArray request;

private:
    QTcpServer server;
};

} // namespace

class TestUpdateChecker : public QObject
{
    Q_OBJECT

private slots:
    void replyMessage_data()
    {
        QTest::addColumn<QString>("programVersion");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("message");
        // The message quotes the reply exactly as received, dots included.
        QTest::newRow("newer version named with its dots") << "1.0.0" << "1.0.1" << "Tambrelix Version 1.0.1 is available.";
        QTest::newRow("same version") << "1.0.0" << "1.0.0" << NoUpdate;
        QTest::newRow("older version") << "1.0.0" << "0.9.9" << NoUpdate;
        // The order is numeric, not textual. As text, 10.00 would sort before 9.0.0.
        QTest::newRow("numeric, not text, order") << "9.0.0" << "10.00" << "Tambrelix Version 10.00 is available.";
        // Replies with the same digits count as the same version, wherever the dots stand.
        QTest::newRow("same digits, dots elsewhere") << "1.0.0" << "10.0." << NoUpdate;
        // A five-character reply with no digits reads as version 0. It counts as older, not as an
        // error.
        QTest::newRow("five letters read as 0") << "1.0.0" << "abcde" << NoUpdate;
        // The line end is not trimmed, so this six-character reply gives the failure message, and
        // so does the empty reply below.
        QTest::newRow("version and a line end") << "1.0.0" << "1.0.1\n" << Failure;
        QTest::newRow("empty reply") << "1.0.0" << "" << Failure;
        QTest::newRow("program version of four characters") << "1.00" << "1.0.1" << BadProgramVersion;
        // The reply abc would fail by itself, yet the message is about the program version, so the
        // program version is checked first.
        QTest::newRow("program version of six characters") << "1.0.10" << "abc" << BadProgramVersion;
    }

    void replyMessage()
    {
        QFETCH(QString, programVersion);
        QFETCH(QString, reply);
        QFETCH(QString, message);
        QCOMPARE(UpdateChecker::ReplyMessage(programVersion, QStringLiteral("Tambrelix"), reply), message);
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << "https://updates.example.org/v.txt" << true;
        QTest::newRow("http on loopback") << "http://127.0.0.1:8080/v.txt" << true;
        // In these rows, plain http is accepted only for loopback hosts, IPv4 or IPv6. Any other
        // host needs https.
        QTest::newRow("http on IPv6 loopback") << "http://[::1]:8080/v.txt" << true;
        QTest::newRow("http elsewhere") << "http://updates.example.org/v.txt" << false;
        // The host must be a loopback address; a name that merely starts with localhost is
        // refused.
        QTest::newRow("http to a name") << "http://localhost.example.org/v.txt" << false;
        // Schemes other than http and https are refused even on loopback.
        QTest::newRow("another scheme") << "ftp://127.0.0.1/v.txt" << false;
    }

    void addresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, accepted);
        UpdateChecker check;
        const QUrl before = check.Address();
        // The checker starts with an https address, and a refused address leaves that address
        // unchanged.
        QCOMPARE(before.scheme(), QStringLiteral("https"));
        QCOMPARE(check.SetAddress(QUrl(address)), accepted);
        QCOMPARE(check.Address(), accepted ? QUrl(address) : before);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("statusLine");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("newer version") << QByteArray("200 OK") << QByteArray("1.0.1")
                                       << "Tambrelix Version 1.0.1 is available.";
        // The body names a newer version, so the failure message can only come from the 404
        // status.
        QTest::newRow("error status is a failure") << QByteArray("404 Not Found") << QByteArray("1.0.1") << Failure;
    }

    void roundTrip()
    {
        QFETCH(QByteArray, statusLine);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        OneReplyServer server(statusLine, body);
        UpdateChecker check;
        QVERIFY(check.SetAddress(server.Address(QStringLiteral("/update/version.txt"))));
        QStringList shown;
        // The recording lambda replaces the message box, so no dialog blocks the test.
        check.SetMessageBox([&](const QString &text) { shown.append(text); });

        check.SendRequest(QStringLiteral("1.0.0"), QStringLiteral("Tambrelix"));
        // SendRequest returns before the answer arrives, so nothing has been shown yet.
        QVERIFY(shown.isEmpty()); // the answer comes later, on the event loop
        // QTRY_COMPARE keeps running the event loop until the message arrives or its timeout
        // passes.
        QTRY_COMPARE(shown.size(), 1);
        QCOMPARE(shown.first(), message);
        // The request line shows a GET for the path given in the address.
        QVERIFY(server.request.startsWith("GET /update/version.txt HTTP/1.1\r\n"));
    }

    void unreachableServer()
    {
        // A port bound without listening refuses connections, and no other
        // program can take it while the test runs.
        QTcpSocket closed;
        // Port 0 lets the system choose a free port. DontShareAddress keeps that port to this
        // socket alone.
        QVERIFY(closed.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress));
        const quint16 port = closed.localPort();
        UpdateChecker check;
        QVERIFY(check.SetAddress(QUrl(QStringLiteral("http://127.0.0.1:%1/v.txt").arg(port))));
        QStringList shown;
        check.SetMessageBox([&](const QString &text) { shown.append(text); });
        check.SendRequest(QStringLiteral("1.0.0"), QStringLiteral("Tambrelix"));
        // A refused connection must produce exactly one message, the failure text.
        QTRY_COMPARE(shown, QStringList{Failure});
    }
};

QTEST_MAIN(TestUpdateChecker)
#include "tst_UpdateChecker.moc"

#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

#include <functional>

// The update check: one asynchronous GET of the update address, whose whole
// reply is the latest version as a five-character text. The outcome is shown
// to the user in a one-button message box when the reply or the failure
// arrives. Only https is used, and only a 2xx reply counts as an answer.
class UpdateChecker : public QObject
{
    Q_OBJECT

public:
    using MessageBox = std::function<void(const QString &message)>;

    explicit UpdateChecker(QObject *parent = nullptr);

    // Starts the request and returns at once. The reply is judged against the
    // program's long version text and names the program by its display name.
    void SendRequest(const QString &programVersion, const QString &appTitle);

    // Points the check at another address: any https address, or plain http
    // on a loopback address (for local test servers). Anything else is
    // refused and the address stays as it was.
    bool SetAddress(const QUrl &address);
    QUrl Address() const { return address; }

    void SetMessageBox(MessageBox show);

    // What the user is told for a reply body, given the program's long
    // version text and its display name.
    static QString ReplyMessage(const QString &programVersion, const QString &appTitle, const QString &reply);
    // What the user is told when the request fails.
    static QString FailureMessage();

private:
    void Error();

    QNetworkAccessManager network;
    QUrl address;
    MessageBox showMessage;
};

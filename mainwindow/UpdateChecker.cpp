/*
 * Runs the update check. SendRequest fetches the configured address. When the reply finishes,
 * ReplyMessage turns its body into a text, or FailureMessage supplies the failure text, and that
 * text goes to the replaceable showMessage callback. SetAddress lets a new address in only through
 * IsAllowedAddress. Each request's outcome arrives later on the event loop, as one message per
 * request.
 */
#include "mainwindow/UpdateChecker.h"

#include "common/LeadingNumber.h"
#include "player/ScriptReplies.h"

#include "platform/desktop/MessageBox.h"

#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// Both texts must be exactly this long to be compared.
constexpr int VersionLength = 5;

// A stalled server ends in the failure message instead of never answering.
constexpr int TransferTimeoutMs = 30000;

double VersionNumber(const QString &version)
{
    return LeadingNumber(VersionDigits(version));
}

bool IsAllowedAddress(const QUrl &address)
{
    if (!address.isValid())
        return false;
    if (address.scheme() == QLatin1String("https"))
        return true;
    return address.scheme() == QLatin1String("http") && QHostAddress(address.host()).isLoopback();
}

} // namespace

UpdateChecker::UpdateChecker(QObject *parent)
    : QObject(parent), address(QStringLiteral(TAMBRELIX_UPDATE_URL)), showMessage(MsgBox)
{
}

void UpdateChecker::SendRequest(const QString &programVersion, const QString &appTitle)
{
    QNetworkRequest request(address);
    request.setTransferTimeout(TransferTimeoutMs);
    QNetworkReply *reply = network.get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, programVersion, appTitle] {
        reply->deleteLater();
        // A reply with no HTTP status, such as a timeout or a refused connection, reads as 0 and
        // so fails the 2xx range as well as the error test.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
            Error();
        else
            showMessage(ReplyMessage(programVersion, appTitle, QString::fromUtf8(reply->readAll())));
    });
}

bool UpdateChecker::SetAddress(const QUrl &newAddress)
{
    if (!IsAllowedAddress(newAddress))
        return false;
    address = newAddress;
    return true;
}

void UpdateChecker::SetMessageBox(MessageBox show)
{
    showMessage = std::move(show);
}

QString UpdateChecker::ReplyMessage(const QString &programVersion, const QString &appTitle, const QString &reply)
{
    if (programVersion.size() != VersionLength)
        return QStringLiteral("An error has occured.\n\nFailed to check for new updates...");
    // The length must match exactly, with no trimming: a body of "1.2.4" followed by a newline is
    // six characters and gives the failure text.
    if (reply.size() != VersionLength)
        return FailureMessage();
    // Only a strictly greater reply announces an update; an equal number falls through to the
    // no-update text.
    if (VersionNumber(programVersion) < VersionNumber(reply))
        return appTitle + QStringLiteral(" Version ") + reply + QStringLiteral(" is available.");
    return QStringLiteral("There is no update available.  You are currently running the latest version of ") + appTitle;
}

QString UpdateChecker::FailureMessage()
{
    return QStringLiteral("An error occured\n\nFailed to check for new updates.");
}

void UpdateChecker::Error()
{
    showMessage(FailureMessage());
}

#include "cversioncheck.h"

#include "cboundedreply.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

const char *const defaultHost = "127.0.0.1:8466";
const char *const versionPath = "/get_current_version.php";
int timeoutMs = 60000;

} // namespace

CVersionCheck::CVersionCheck(QObject *parent)
    : QObject(parent), manager(new QNetworkAccessManager(this))
{}

CVersionCheck::~CVersionCheck()
{
    // Nobody hears of a request that ends because its owner goes away.
    if (reply) {
        reply->disconnect(this);
        reply->reply()->abort();
    }
}

QString CVersionCheck::hostAddress()
{
    const QString configured = qEnvironmentVariable("QUORVANE_VERSION_HOST");
    return configured.isEmpty() ? QString::fromLatin1(defaultHost) : configured;
}

int CVersionCheck::transferTimeout()
{
    return timeoutMs;
}

void CVersionCheck::setTransferTimeout(int ms)
{
    timeoutMs = ms;
}

void CVersionCheck::start(const QString &address)
{
    // Only the host and the port are taken from the address; the path and
    // everything else of the request are fixed here.
    const QUrl parsed(QStringLiteral("http://") + address);
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(parsed.host());
    url.setPort(parsed.port(80));
    url.setPath(QString::fromLatin1(versionPath));

    QNetworkRequest request(url);
    request.setRawHeader("Host", QUrl::toAce(parsed.host()));
    request.setHeader(QNetworkRequest::ContentLengthHeader, 0);
    // The answer is shown as it comes, a redirect page included.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    received.clear();
    failure.clear();
    // A custom verb keeps the toolkit from adding a form content type to the
    // empty body.
    reply = new CBoundedReply(manager->sendCustomRequest(request, "POST", QByteArray()),
                              MaxAnswerBytes, timeoutMs);
    // An error page is shown like any answer.
    reply->setReadErrorBody(true);
    connect(reply, &CBoundedReply::finished, this, &CVersionCheck::finish);
}

QString CVersionCheck::answer() const
{
    if (!failure.isEmpty())
        return failure;
    const int zero = received.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? received : received.left(zero));
}

void CVersionCheck::finish()
{
    const CBoundedReply::Outcome outcome = reply->outcome();
    bool failed = true;
    if (outcome == CBoundedReply::Answered || outcome == CBoundedReply::ErrorStatus) {
        received = reply->body();
        // As the network client sees it: a redirect, unfollowed, is no error.
        failed = reply->reply()->error() != QNetworkReply::NoError;
    } else {
        failure = reply->errorText();
    }
    reply->reply()->deleteLater();
    reply = nullptr;
    emit done(failed);
}

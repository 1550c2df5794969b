#include "cversioncheck.h"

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
        reply->abort();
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
    request.setTransferTimeout(timeoutMs);

    received.clear();
    // A custom verb keeps the toolkit from adding a form content type to the
    // empty body.
    reply = manager->sendCustomRequest(request, "POST", QByteArray());
    connect(reply, &QNetworkReply::readyRead, this, &CVersionCheck::readAvailable);
    connect(reply, &QNetworkReply::finished, this, &CVersionCheck::finish);
}

QString CVersionCheck::answer() const
{
    const int zero = received.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? received : received.left(zero));
}

void CVersionCheck::readAvailable()
{
    received += reply->readAll();
}

void CVersionCheck::finish()
{
    // A reply given up on time-out is closed already.
    if (reply->isOpen())
        received += reply->readAll();
    const bool failed = reply->error() != QNetworkReply::NoError;
    reply->deleteLater();
    reply = nullptr;
    emit done(failed);
}

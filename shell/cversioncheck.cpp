#include "cversioncheck.h"

#include "upload/cboundedreply.h"
#include "upload/cservicehost.h"

#include <QUrl>

namespace {

const char *const versionPath = "/get_current_version.php";
int timeoutMs = 60000;

} // namespace

CVersionCheck::CVersionCheck(QObject *parent) : QObject(parent) {}

CVersionCheck::~CVersionCheck()
{
    // Nobody hears of a request that ends because its owner goes away.
    if (reply)
        reply->cancel();
}

QString CVersionCheck::hostAddress()
{
    return CServiceHost::address("QUORVANE_VERSION_HOST");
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

    received.clear();
    failure.clear();
    const QByteArray head = "POST " + QByteArray(versionPath) +
                            " HTTP/1.1\r\nHost: " + QUrl::toAce(parsed.host()) +
                            "\r\nContent-Length: 0";
    reply = new CBoundedReply(parsed.host(), quint16(parsed.port(80)), head, nullptr,
                              MaxAnswerBytes, timeoutMs, this);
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
        // A redirect, unfollowed, is no error; an error page is.
        failed = reply->status() >= 400;
    } else {
        failure = reply->errorText();
    }
    reply->deleteLater();
    reply = nullptr;
    emit done(failed);
}

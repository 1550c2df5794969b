#include "cboundedreply.h"

#include <QNetworkReply>
#include <QNetworkRequest>

CBoundedReply::CBoundedReply(QNetworkReply *reply, qint64 maxBytes, int deadlineMs)
    : QObject(reply), watched(reply), limit(maxBytes)
{
    // What Qt holds for us before we read it stays small as well.
    reply->setReadBufferSize(qMin<qint64>(maxBytes + 1, 64 * 1024));

    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this, [this] { stop(TimedOut); });
    deadline.start(deadlineMs);
    stall.setSingleShot(true);
    connect(&stall, &QTimer::timeout, this, [this] { stop(TimedOut); });

    connect(reply, &QNetworkReply::metaDataChanged, this, &CBoundedReply::headArrived);
    connect(reply, &QNetworkReply::readyRead, this, &CBoundedReply::readAvailable);
    connect(reply, &QNetworkReply::uploadProgress, this, &CBoundedReply::progressed);
    connect(reply, &QNetworkReply::downloadProgress, this, &CBoundedReply::progressed);
    connect(reply, &QNetworkReply::finished, this, &CBoundedReply::replyFinished);
}

void CBoundedReply::setStallTimeout(int ms)
{
    stall.setInterval(ms);
    if (ms > 0 && result == Running)
        stall.start();
    else
        stall.stop();
}

void CBoundedReply::setReadErrorBody(bool read)
{
    readErrorBody = read;
}

int CBoundedReply::status() const
{
    return watched->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

QString CBoundedReply::errorText() const
{
    switch (result) {
    case ErrorStatus: {
        const QString reason =
            watched->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        return QString::number(status()) +
               (reason.isEmpty() ? QString() : QLatin1Char(' ') + reason);
    }
    case TooLong:
        return tr("The host's answer is too long.");
    case TimedOut:
        return tr("The host did not answer in time.");
    case Failed:
        // What Qt reports when it was kept from sending a request again after
        // the connection broke: its own text for that is "Unknown error".
        if (watched->error() == QNetworkReply::ContentReSendError)
            return tr("The connection to the host broke off.");
        return watched->errorString();
    case Running:
    case Answered:
        break;
    }
    return QString();
}

void CBoundedReply::headArrived()
{
    const int code = status();
    if (code == 0 || result != Running)
        return;
    if ((code < 200 || code > 299) && !readErrorBody) {
        stop(ErrorStatus);
        return;
    }
    const QVariant length = watched->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > limit)
        stop(TooLong);
}

void CBoundedReply::readAvailable()
{
    if (result != Running)
        return;
    // One byte past the limit is enough to know the answer is too long.
    received += watched->read(limit + 1 - received.size());
    if (received.size() > limit)
        stop(TooLong);
    else
        progressed();
}

void CBoundedReply::progressed()
{
    if (result == Running && stall.interval() > 0)
        stall.start();
}

void CBoundedReply::replyFinished()
{
    if (reported)
        return;
    reported = true;
    deadline.stop();
    stall.stop();
    if (result == Running) {
        if (watched->isOpen())
            received += watched->read(limit + 1 - received.size());
        const int code = status();
        if (received.size() > limit)
            result = TooLong;
        else if (code != 0 && (code < 200 || code > 299))
            result = ErrorStatus;
        else if (watched->error() != QNetworkReply::NoError)
            result = Failed;
        else
            result = Answered;
    }
    if (result != Answered && result != ErrorStatus)
        received.clear();
    emit finished();
}

void CBoundedReply::stop(Outcome why)
{
    if (result != Running)
        return;
    result = why;
    // Ends the transfer and, through finished(), the report; not from within
    // the reply's own signals, which Qt follows with work of its own.
    QMetaObject::invokeMethod(
        this, [this] { watched->abort(); }, Qt::QueuedConnection);
}

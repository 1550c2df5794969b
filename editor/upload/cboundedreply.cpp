#include "upload/cboundedreply.h"

#include <QIODevice>
#include <QTcpSocket>

namespace {

// Pieces small enough that the body of a large picture is never copied whole.
constexpr qint64 pieceBytes = 64 * 1024;

} // namespace

CBoundedReply::CBoundedReply(const QString &host, quint16 port, const QByteArray &head,
                             QIODevice *body, qint64 maxBytes, int deadlineMs, QObject *parent)
    : QObject(parent), socket(new QTcpSocket(this)), requestBody(body),
      requestHead(head + "\r\nConnection: close\r\n\r\n"), answer(maxBytes)
{
    if (body)
        body->setParent(this);
    // What the socket holds for us before we read it stays small as well.
    socket->setReadBufferSize(pieceBytes);

    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this, [this] { stop(TimedOut); });
    deadline.start(deadlineMs);
    stall.setSingleShot(true);
    connect(&stall, &QTimer::timeout, this, [this] { stop(TimedOut); });

    connect(socket, &QTcpSocket::connected, this, [this] {
        reached = true;
        sendMore();
    });
    connect(socket, &QTcpSocket::bytesWritten, this, [this] {
        progressed();
        sendMore();
    });
    connect(socket, &QTcpSocket::readyRead, this, &CBoundedReply::readAvailable);
    connect(socket, &QTcpSocket::disconnected, this, &CBoundedReply::connectionEnded);
    connect(socket, &QTcpSocket::errorOccurred, this, [this] {
        // Refused, no such host: the socket says best what went wrong.
        if (!reached)
            failure = socket->errorString();
        connectionEnded();
    });
    socket->connectToHost(host, port);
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

QString CBoundedReply::errorText() const
{
    switch (result) {
    case ErrorStatus:
        return QString::number(answer.status()) +
               (answer.reason().isEmpty()
                    ? QString()
                    : QLatin1Char(' ') + QString::fromLatin1(answer.reason()));
    case TooLong:
        return tr("The host's answer is too long.");
    case TimedOut:
        return tr("The host did not answer in time.");
    case Failed:
        return failure;
    case Running:
    case Answered:
        break;
    }
    return QString();
}

void CBoundedReply::cancel()
{
    result = Failed;
    deadline.stop();
    stall.stop();
    socket->disconnect(this);
    socket->abort();
}

void CBoundedReply::sendMore()
{
    if (result != Running || socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (!requestHead.isEmpty()) {
        socket->write(requestHead);
        requestHead.clear();
    }
    // Only a little ahead of the connection, read in place from the body.
    while (requestBody && !requestBody->atEnd() && socket->bytesToWrite() < 4 * pieceBytes) {
        const QByteArray piece = requestBody->read(pieceBytes);
        if (piece.isEmpty())
            break;
        socket->write(piece);
    }
}

void CBoundedReply::readAvailable()
{
    while (result == Running && socket->bytesAvailable() > 0) {
        answer.feed(socket->read(pieceBytes));
        const bool errorStatus =
            answer.headRead() && (answer.status() < 200 || answer.status() > 299);
        if (errorStatus && !readErrorBody) {
            stop(ErrorStatus);
        } else if (answer.state() == CHttpAnswerReader::TooLong) {
            stop(TooLong);
        } else if (answer.state() == CHttpAnswerReader::Malformed) {
            failure = tr("The host's answer cannot be read.");
            stop(Failed);
        } else if (answer.state() == CHttpAnswerReader::Complete) {
            received = answer.body();
            stop(errorStatus ? ErrorStatus : Answered);
        }
    }
    progressed();
}

void CBoundedReply::connectionEnded()
{
    if (result != Running)
        return;
    readAvailable();
    if (result != Running)
        return;
    if (failure.isEmpty() && answer.finish() == CHttpAnswerReader::Complete) {
        received = answer.body();
        const int code = answer.status();
        stop(code < 200 || code > 299 ? ErrorStatus : Answered);
        return;
    }
    if (failure.isEmpty())
        failure = tr("The connection to the host broke off.");
    stop(Failed);
}

void CBoundedReply::progressed()
{
    if (result == Running && stall.interval() > 0)
        stall.start();
}

void CBoundedReply::stop(Outcome why)
{
    if (result != Running)
        return;
    result = why;
    deadline.stop();
    stall.stop();
    if (why != Answered && why != ErrorStatus)
        received.clear();
    // Ends the connection now, so nothing more is read, and the report once
    // the socket's own signal has returned.
    socket->disconnect(this);
    socket->abort();
    QMetaObject::invokeMethod(this, &CBoundedReply::finished, Qt::QueuedConnection);
}

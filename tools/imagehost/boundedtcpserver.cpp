#include "boundedtcpserver.h"

#include <QTcpSocket>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace {

const char countProperty[] = "imagehostBytes";
const char headProperty[] = "imagehostHead";
const char headDoneProperty[] = "imagehostHeadDone";
const char refusedProperty[] = "imagehostRefused";

} // namespace

BoundedTcpServer::BoundedTcpServer(qint64 maxBodyBytes, QObject *parent)
    : QTcpServer(parent), maxBodyBytes(maxBodyBytes)
{}

void BoundedTcpServer::RequestHandled(QTcpSocket *socket)
{
    socket->setProperty(countProperty, QVariant());
    socket->setProperty(headProperty, QVariant());
    socket->setProperty(headDoneProperty, QVariant());
}

void BoundedTcpServer::incomingConnection(qintptr handle)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    // Connected before the HTTP server connects its own reader, so this
    // sees every chunk first and can stop it from being buffered.
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { inspect(socket); });
    addPendingConnection(socket);
}

void BoundedTcpServer::inspect(QTcpSocket *socket)
{
    if (socket->property(refusedProperty).toBool()) {
        if (socket->isTransactionStarted())
            socket->commitTransaction();
        socket->readAll();
        return;
    }
#ifdef Q_OS_LINUX
    // Acknowledged at once: a client holding back its last small piece until
    // the previous one is acknowledged would otherwise wait out the delayed
    // acknowledgement, some 40 ms, at the end of every upload.
    const int on = 1;
    setsockopt(int(socket->socketDescriptor()), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
#endif
    // Only what the HTTP server has not read yet: its own reads move the
    // position past earlier chunks.
    const QByteArray fresh = socket->peek(socket->bytesAvailable());
    const qint64 count = socket->property(countProperty).toLongLong() + fresh.size();
    socket->setProperty(countProperty, count);
    if (count > maxHeadBytes + maxBodyBytes) {
        refuse(socket, 413, "Payload Too Large", "The upload is too large.");
        return;
    }
    if (socket->property(headDoneProperty).toBool())
        return;

    QByteArray head = socket->property(headProperty).toByteArray() + fresh;
    const qsizetype headEnd = head.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        if (head.size() > maxHeadBytes)
            refuse(socket, 431, "Request Header Fields Too Large",
                   "The request head is too large.");
        else
            socket->setProperty(headProperty, head);
        return;
    }
    socket->setProperty(headDoneProperty, true);
    socket->setProperty(headProperty, QVariant());
    head.truncate(headEnd);
    for (const QByteArray &line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed().toLower() != "content-length")
            continue;
        bool ok = false;
        const qint64 length = line.mid(colon + 1).trimmed().toLongLong(&ok);
        if (!ok || length < 0 || length > maxBodyBytes) {
            refuse(socket, 413, "Payload Too Large", "The upload is too large.");
            return;
        }
    }
}

void BoundedTcpServer::refuse(QTcpSocket *socket, int status, const QByteArray &reason,
                              const QByteArray &text)
{
    socket->setProperty(refusedProperty, true);
    if (socket->isTransactionStarted())
        socket->commitTransaction();
    socket->readAll();
    socket->write(
        "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
        "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(text.size() + 1) +
        "\r\nConnection: close\r\n\r\n" + text + '\n');
    // Closing at once while the client still sends would reset the
    // connection before it reads the answer: drain for a moment instead.
    QTimer::singleShot(2000, socket, [socket] { socket->abort(); });
}

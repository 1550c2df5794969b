#include "boundedtcpserver.h"

#include "readdonesocket.h"

#include <optional>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace {

const char peerProperty[] = "imagehostPeer";
// Longest chunk-size line taken, extensions included.
const qsizetype maxChunkLine = 1024;
// Most bytes a request may spend on blank lines before it and on chunk
// framing. Each chunk costs the HTTP server some 55 bytes beyond its data
// (measured), whatever its size line: counted here as 64 more. Enough for
// an upload at the body limit in chunks of 1 KiB.
const qint64 maxFramingBytes = 4 * 1024 * 1024;
const qint64 chunkCost = 64;

// The index just past the blank line that ends a head, searched from `from`,
// or -1. Lines may end in LF alone, as the HTTP server accepts them.
qsizetype blankLineEnd(const QByteArray &bytes, qsizetype from)
{
    for (qsizetype i = bytes.indexOf('\n', from); i >= 0; i = bytes.indexOf('\n', i + 1)) {
        if (i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
            return i + 2;
        if (i + 2 < bytes.size() && bytes.at(i + 1) == '\r' && bytes.at(i + 2) == '\n')
            return i + 3;
    }
    return -1;
}

bool isDigits(const QByteArray &text)
{
    if (text.isEmpty() || text.size() > 18)
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

} // namespace

// What is known of one connection's byte stream. A child of its socket, so
// it goes with it however the socket ends.
struct BoundedTcpServer::Peer : QObject
{
    using QObject::QObject;

    enum class Stage
    {
        Head,      // request line and header fields
        Body,      // `left` bytes of a body with a declared length
        ChunkSize, // the size line of the next chunk
        ChunkData, // `left` bytes of a chunk
        ChunkEnd,  // the line end after a chunk
        Trailer,   // trailer fields after the last chunk
    };

    // Whether bytes of an unfinished request have arrived.
    bool inRequest() const { return stage != Stage::Head || !line.isEmpty(); }

    Stage stage = Stage::Head;
    QByteArray line; // the head, the trailer or the line read so far
    qint64 left = 0;
    qint64 bodyBytes = 0; // the sizes its chunks declared
    // What the unfinished request spent beyond its head and its data: the
    // HTTP server buffers it all until the request is complete.
    qint64 framingBytes = 0;
    bool started = false; // a byte of the next request has arrived
    // Bytes at the front of the socket's buffer that were scanned already.
    // The HTTP server reads a request no further than its end and comes
    // back for the rest later; a rolled back read returns bytes too.
    qint64 scannedUnread = 0;
    // Per request read whole and not yet answered: whether the connection
    // closes after its answer.
    QList<bool> closeAfter;
    bool refused = false;
    bool closing = false; // answered a request after which it closes
    QTimer idle;
    QTimer deadline;
};

BoundedTcpServer::BoundedTcpServer(qint64 maxBodyBytes, QObject *parent)
    : QTcpServer(parent), maxBodyBytes(maxBodyBytes)
{
    // Uploads arrive in bursts while the host works on one: Qt's default of
    // 50 waiting connections makes the kernel drop the rest of a burst.
    setListenBacklogSize(1024);
    // Out of descriptors, Qt stops accepting for good; idle connections
    // close, so try again a moment later.
    connect(this, &QTcpServer::acceptError, this,
            [this] { QTimer::singleShot(100, this, [this] { resumeAccepting(); }); });
}

void BoundedTcpServer::RequestHandled(QTcpSocket *socket)
{
    auto *peer = static_cast<Peer *>(socket->property(peerProperty).value<QObject *>());
    if (!peer || peer->closeAfter.isEmpty() || !peer->closeAfter.takeFirst() || peer->refused)
        return;
    // Whatever the client sent after this request goes unread. The idle
    // time-out still ends a client that never takes the answer.
    peer->closing = true;
    peer->deadline.stop();
    socket->disconnectFromHost();
}

void BoundedTcpServer::incomingConnection(qintptr handle)
{
    auto *socket = new ReadDoneSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    auto *peer = new Peer(socket);
    peer->idle.setSingleShot(true);
    peer->idle.setInterval(idleMs);
    connect(&peer->idle, &QTimer::timeout, peer, [this, socket, peer] { expired(socket, peer); });
    peer->idle.start();
    // The first request's time runs from the moment it could have started.
    peer->deadline.setSingleShot(true);
    peer->deadline.setInterval(requestMs);
    connect(&peer->deadline, &QTimer::timeout, peer,
            [this, socket, peer] { expired(socket, peer); });
    peer->deadline.start();
    // Connected before the HTTP server connects its own reader, so this
    // sees every chunk first and can stop it from being buffered.
    connect(socket, &QTcpSocket::readyRead, peer, [this, socket, peer] { inspect(socket, peer); });
    // Bytes arrive only just before readyRead: what is unread once every
    // reader has run was all scanned.
    connect(socket, &ReadDoneSocket::readyReadDone, peer,
            [socket, peer] { peer->scannedUnread = socket->bytesAvailable(); });
    connect(socket, &QTcpSocket::bytesWritten, peer, [peer] { peer->idle.start(); });
    // The HTTP server closes a connection whose request it cannot parse
    // without a word: answer for it while the socket flushes before closing.
    connect(socket, &QAbstractSocket::stateChanged, peer,
            [this, socket, peer](QAbstractSocket::SocketState state) {
                if (state == QAbstractSocket::ClosingState && !peer->refused && !peer->closing &&
                    (!peer->closeAfter.isEmpty() || peer->inRequest()))
                    refuse(socket, peer, 400, "Bad Request", "The request is malformed.");
            });
    socket->setProperty(peerProperty, QVariant::fromValue<QObject *>(peer));
    addPendingConnection(socket);
}

void BoundedTcpServer::inspect(QTcpSocket *socket, Peer *peer)
{
    peer->idle.start();
    if (peer->refused || peer->closing) {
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
    // Only what arrived since: the buffer still holds what the HTTP server
    // left unread, and peeking starts at its read position.
    const qint64 available = socket->bytesAvailable();
    const qint64 seen = qMin(peer->scannedUnread, available);
    peer->scannedUnread = available;
    if (available > seen)
        scan(socket, peer, socket->peek(available).mid(seen));
}

bool BoundedTcpServer::scan(QTcpSocket *socket, Peer *peer, const QByteArray &fresh)
{
    using Stage = Peer::Stage;
    qsizetype at = 0;
    while (at < fresh.size()) {
        if (!peer->started && !peer->deadline.isActive())
            peer->deadline.start();
        peer->started = true;
        qint64 framing = 0; // bytes of this step counted as framing
        bool ended = false;
        switch (peer->stage) {
        case Stage::Head:
        case Stage::Trailer: {
            // Blank lines before a request line are skipped, as the HTTP
            // server does; it keeps them all the same.
            if (peer->stage == Stage::Head && peer->line.isEmpty()) {
                const qsizetype from = at;
                while (at < fresh.size() && (fresh.at(at) == '\r' || fresh.at(at) == '\n'))
                    ++at;
                framing = at - from;
                if (at == fresh.size())
                    break;
            }
            // However the head arrives, only what fits the bound is kept.
            const qsizetype old = peer->line.size();
            const qsizetype take = qMin(fresh.size() - at, qsizetype(maxHeadBytes) - old);
            peer->line.append(fresh.constData() + at, take);
            const qsizetype end = blankLineEnd(peer->line, qMax(qsizetype(0), old - 2));
            if (end < 0) {
                if (peer->line.size() >= maxHeadBytes) {
                    refuse(socket, peer, 431, "Request Header Fields Too Large",
                           "The request head is too large.");
                    return false;
                }
                at += take;
                break;
            }
            at += end - old;
            peer->line.truncate(end);
            if (!headEnded(socket, peer, &ended))
                return false;
            break;
        }
        case Stage::Body:
        case Stage::ChunkData: {
            const qint64 take = qMin(qint64(fresh.size() - at), peer->left);
            at += take;
            peer->left -= take;
            if (peer->left == 0) {
                ended = peer->stage == Stage::Body;
                peer->stage = ended ? Stage::Head : Stage::ChunkEnd;
            }
            break;
        }
        case Stage::ChunkSize:
        case Stage::ChunkEnd: {
            const qsizetype newline = fresh.indexOf('\n', at);
            const qsizetype take = (newline < 0 ? fresh.size() : newline + 1) - at;
            if (peer->line.size() + take > maxChunkLine) {
                refuse(socket, peer, 400, "Bad Request", "A chunk size line is too long.");
                return false;
            }
            peer->line.append(fresh.constData() + at, take);
            at += take;
            framing = take;
            if (newline < 0)
                break;
            if (peer->stage == Stage::ChunkSize)
                framing += chunkCost;
            const QByteArray line = peer->line.trimmed();
            peer->line.clear();
            if (peer->stage == Stage::ChunkEnd) {
                if (!line.isEmpty()) {
                    refuse(socket, peer, 400, "Bad Request", "A chunk is longer than its size.");
                    return false;
                }
                peer->stage = Stage::ChunkSize;
                break;
            }
            const qsizetype extension = line.indexOf(';');
            const QByteArray digits = (extension < 0 ? line : line.left(extension)).trimmed();
            bool ok = digits.size() <= 15;
            const qint64 size = ok ? digits.toLongLong(&ok, 16) : 0;
            if (!ok || size < 0) {
                refuse(socket, peer, 400, "Bad Request", "A chunk size is not a number.");
                return false;
            }
            peer->bodyBytes += size;
            if (peer->bodyBytes > maxBodyBytes) {
                refuse(socket, peer, 413, "Payload Too Large", "The upload is too large.");
                return false;
            }
            if (size == 0) {
                // The trailer, if any, ends with a blank line like a head;
                // the size line's own end starts it.
                peer->stage = Stage::Trailer;
                peer->line = "\n";
            } else {
                peer->stage = Stage::ChunkData;
                peer->left = size;
            }
            break;
        }
        }
        // Counted as the bytes arrive, whatever the framing declared.
        peer->framingBytes += framing;
        if (peer->framingBytes > maxFramingBytes) {
            refuse(socket, peer, 413, "Payload Too Large",
                   "The request spends too many bytes on blank lines or chunk framing.");
            return false;
        }
        if (ended) {
            peer->framingBytes = 0;
            peer->started = false;
            peer->deadline.stop();
        }
    }
    return true;
}

bool BoundedTcpServer::headEnded(QTcpSocket *socket, Peer *peer, bool *ended)
{
    const QByteArray head = peer->line;
    const bool trailer = peer->stage == Peer::Stage::Trailer;
    peer->line.clear();
    peer->left = 0;
    peer->bodyBytes = 0;
    peer->stage = Peer::Stage::Head;
    if (trailer) {
        *ended = true;
        return true;
    }

    // Framing read any other way than the HTTP server reads it would let a
    // body past the bounds: one plain Content-Length or one chunked
    // Transfer-Encoding, or none, and no field folded onto the next line.
    std::optional<QByteArray> length;
    bool chunked = false;
    bool close = false;
    QList<QByteArray> lines = head.split('\n');
    const QByteArray requestLine = lines.takeFirst().trimmed();
    for (const QByteArray &line : std::as_const(lines)) {
        if (line.trimmed().isEmpty())
            continue;
        if (line.startsWith(' ') || line.startsWith('\t')) {
            refuse(socket, peer, 400, "Bad Request", "The request has a folded header line.");
            return false;
        }
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).toLower();
        if (colon <= 0 || name.contains(' ') || name.contains('\t')) {
            refuse(socket, peer, 400, "Bad Request", "The request has a malformed header line.");
            return false;
        }
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            if (length) {
                refuse(socket, peer, 400, "Bad Request",
                       "The request has more than one Content-Length header.");
                return false;
            }
            length = value;
        } else if (name == "transfer-encoding") {
            if (chunked || value.toLower() != "chunked") {
                refuse(socket, peer, 400, "Bad Request",
                       "The request has a Transfer-Encoding other than one chunked.");
                return false;
            }
            chunked = true;
        } else if (name == "connection") {
            for (const QByteArray &option : value.toLower().split(','))
                close = close || option.trimmed() == "close";
        }
    }
    if (chunked && length) {
        refuse(socket, peer, 400, "Bad Request",
               "The request has both a Content-Length and a chunked body.");
        return false;
    }
    if (length && !isDigits(*length)) {
        refuse(socket, peer, 400, "Bad Request", "The Content-Length header is not a number.");
        return false;
    }
    // HTTP/1.0 clients expect the connection to end with the answer.
    peer->closeAfter.append(close || !requestLine.endsWith(" HTTP/1.1"));
    if (chunked) {
        peer->stage = Peer::Stage::ChunkSize;
        return true;
    }
    peer->left = length ? length->toLongLong() : 0;
    if (peer->left > maxBodyBytes) {
        refuse(socket, peer, 413, "Payload Too Large", "The upload is too large.");
        return false;
    }
    if (peer->left > 0)
        peer->stage = Peer::Stage::Body;
    else
        *ended = true;
    return true;
}

void BoundedTcpServer::expired(QTcpSocket *socket, Peer *peer)
{
    if (peer->refused || peer->closing) {
        socket->abort();
        return;
    }
    if (peer->inRequest()) {
        refuse(socket, peer, 408, "Request Timeout", "The request was not completed in time.");
        return;
    }
    // Between requests, or before the first: nothing to answer.
    socket->abort();
}

void BoundedTcpServer::refuse(QTcpSocket *socket, Peer *peer, int status, const QByteArray &reason,
                              const QByteArray &text)
{
    peer->refused = true;
    peer->deadline.stop();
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

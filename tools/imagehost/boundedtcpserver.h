#ifndef BOUNDEDTCPSERVER_H
#define BOUNDEDTCPSERVER_H

#include <QTcpServer>

// A listening socket that keeps every connection within bounds before the
// HTTP server buffers its bytes: request heads up to 64 KiB, bodies up to a
// fixed size, framed unambiguously, and no connection idle for long. Requests
// it refuses, and those the HTTP server gives up on, get an error answer and
// their connection is closed.
class BoundedTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    BoundedTcpServer(qint64 maxBodyBytes, QObject *parent = nullptr);

    static const qint64 maxHeadBytes = 64 * 1024;
    static const int defaultIdleMs = 30000;

    // A connection that neither sends nor takes a byte for this long is
    // closed; in the middle of a request, with an answer saying so.
    void SetIdleTimeout(int ms) { idleMs = ms; }
    // The HTTP server answered a request on this socket.
    static void RequestHandled(QTcpSocket *socket);

protected:
    void incomingConnection(qintptr handle) override;

private:
    struct Peer;

    void inspect(QTcpSocket *socket, Peer *peer);
    // Follows the request framing through fresh bytes; false once refused.
    bool scan(QTcpSocket *socket, Peer *peer, const QByteArray &fresh);
    bool headEnded(QTcpSocket *socket, Peer *peer);
    void idle(QTcpSocket *socket, Peer *peer);
    void refuse(QTcpSocket *socket, Peer *peer, int status, const QByteArray &reason,
                const QByteArray &text);

    qint64 maxBodyBytes;
    int idleMs = defaultIdleMs;
};

#endif // BOUNDEDTCPSERVER_H

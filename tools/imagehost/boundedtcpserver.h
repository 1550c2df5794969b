#ifndef BOUNDEDTCPSERVER_H
#define BOUNDEDTCPSERVER_H

#include <QTcpServer>

// A listening socket that keeps every connection within bounds before the
// HTTP server buffers its bytes: request heads up to 64 KiB, bodies up to a
// fixed size counted as they arrive, framed by one plain Content-Length or
// one chunked Transfer-Encoding and nothing else, each request in by a
// deadline, and no connection idle for long. Requests it refuses, and those
// the HTTP server gives up on, get an error answer and their connection is
// closed; so does a connection whose client asked for that.
class BoundedTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    BoundedTcpServer(qint64 maxBodyBytes, QObject *parent = nullptr);

    static const qint64 maxHeadBytes = 64 * 1024;
    static const int defaultIdleMs = 30000;
    static const int defaultRequestMs = 60000;

    // A connection that neither sends nor takes a byte for this long is
    // closed; in the middle of a request, with an answer saying so.
    void SetIdleTimeout(int ms) { idleMs = ms; }
    // A request not in whole this long after its first byte (the first one
    // after the connection was accepted) is answered with an error and its
    // connection closed, however steadily its bytes trickle in.
    void SetRequestTimeout(int ms) { requestMs = ms; }
    // The HTTP server has written its answer to a request on this socket:
    // the connection closes once it is sent if the request asked for that.
    static void RequestHandled(QTcpSocket *socket);

protected:
    void incomingConnection(qintptr handle) override;

private:
    struct Peer;

    void inspect(QTcpSocket *socket, Peer *peer);
    // Follows the request framing through fresh bytes; false once refused.
    bool scan(QTcpSocket *socket, Peer *peer, const QByteArray &fresh);
    // Checks a head's framing and sets what follows it; *ended when the
    // request ends with it. False once refused.
    bool headEnded(QTcpSocket *socket, Peer *peer, bool *ended);
    // Ends a request taking too long or a connection staying silent.
    void expired(QTcpSocket *socket, Peer *peer);
    void refuse(QTcpSocket *socket, Peer *peer, int status, const QByteArray &reason,
                const QByteArray &text);

    qint64 maxBodyBytes;
    int idleMs = defaultIdleMs;
    int requestMs = defaultRequestMs;
};

#endif // BOUNDEDTCPSERVER_H

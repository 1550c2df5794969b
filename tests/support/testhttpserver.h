#ifndef TESTHTTPSERVER_H
#define TESTHTTPSERVER_H

#include <QByteArray>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// A one-request HTTP server on 127.0.0.1: keeps the raw bytes of the first
// request it gets and, once the header has arrived, answers with the bytes
// given (then closes), or holds the connection open when told to stay silent.
class TestHttpServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit TestHttpServer(QObject *parent = nullptr);

    // Listens on 127.0.0.1 (any free port when port is 0).
    bool start(quint16 port = 0);
    QString address() const;

    void setResponse(const QByteArray &response) { m_response = response; }
    // Hold the connection without answering.
    void setSilent(bool silent) { m_silent = silent; }
    // A complete HTTP/1.1 response with this status line tail and body.
    static QByteArray response(const QByteArray &body, const QByteArray &status = "200 OK",
                               const QByteArray &extraHeaders = QByteArray());

    // The request as far as it has arrived.
    QByteArray request() const { return m_request; }
    // The request header has arrived.
    bool headerReceived() const { return m_request.contains("\r\n\r\n"); }
    // Answers now (for a server that was silent).
    void answer();

    // Instead of the response: writes `head`, then `piece` every
    // `intervalMs` for as long as the client listens (0: as fast as it reads).
    void setStream(const QByteArray &head, const QByteArray &piece, int intervalMs);
    // Ends the stream (closes) once this many bytes of pieces have gone out:
    // "endless" is this long at most, should a client read on regardless.
    void setStreamLimit(qint64 bytes) { m_streamLimit = bytes; }
    // Instead of the response: writes `before` (may be empty) and resets the
    // connection (a TCP RST) once the request header has arrived.
    void setReset(const QByteArray &before)
    {
        m_reset = true;
        m_beforeReset = before;
    }
    // Connections taken, the refused later ones included: a client that
    // sends its request again shows up here.
    int connections() const { return m_connections; }
    // Bytes of the stream written so far.
    qint64 streamed() const { return m_streamed; }

private:
    void accept();
    void readRequest();
    void streamMore();

    QPointer<QTcpSocket> m_socket;
    QByteArray m_request;
    QByteArray m_response;
    bool m_silent = false;
    bool m_reset = false;
    QByteArray m_beforeReset;
    QByteArray m_streamHead;
    QByteArray m_piece;
    QTimer m_streamTimer;
    qint64 m_streamed = 0;
    qint64 m_streamLimit = -1;
    int m_connections = 0;
};

#endif // TESTHTTPSERVER_H

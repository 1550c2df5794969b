#ifndef TESTHTTPSERVER_H
#define TESTHTTPSERVER_H

#include <QByteArray>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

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

private:
    void accept();
    void readRequest();

    QPointer<QTcpSocket> m_socket;
    QByteArray m_request;
    QByteArray m_response;
    bool m_silent = false;
};

#endif // TESTHTTPSERVER_H

#include "testhttpserver.h"

#include <QHostAddress>
#include <sys/socket.h>

TestHttpServer::TestHttpServer(QObject *parent) : QTcpServer(parent)
{
    connect(this, &QTcpServer::newConnection, this, &TestHttpServer::accept);
}

bool TestHttpServer::start(quint16 port)
{
    return listen(QHostAddress::LocalHost, port);
}

QString TestHttpServer::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(serverPort());
}

QByteArray TestHttpServer::response(const QByteArray &body, const QByteArray &status,
                                    const QByteArray &extraHeaders)
{
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

void TestHttpServer::answer()
{
    if (!m_socket)
        return;
    if (m_reset) {
        m_socket->write(m_beforeReset);
        m_socket->flush();
        // No lingering: closing now sends a reset instead of a FIN.
        const linger now{1, 0};
        ::setsockopt(int(m_socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
        m_socket->abort();
        return;
    }
    if (!m_piece.isEmpty()) {
        m_socket->write(m_streamHead);
        m_streamTimer.start();
        return;
    }
    m_socket->write(m_response);
    m_socket->disconnectFromHost();
}

void TestHttpServer::setStream(const QByteArray &head, const QByteArray &piece, int intervalMs)
{
    m_streamHead = head;
    m_piece = piece;
    m_streamTimer.setInterval(intervalMs);
    connect(&m_streamTimer, &QTimer::timeout, this, &TestHttpServer::streamMore,
            Qt::UniqueConnection);
}

void TestHttpServer::streamMore()
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
        m_streamTimer.stop();
        return;
    }
    // Never more than a little ahead of the client, so that the server's own
    // memory stays flat however long the client keeps reading.
    if (m_socket->bytesToWrite() > 256 * 1024)
        return;
    if (m_streamLimit >= 0 && m_streamed >= m_streamLimit) {
        m_streamTimer.stop();
        m_socket->disconnectFromHost();
        return;
    }
    m_socket->write(m_piece);
    m_streamed += m_piece.size();
}

void TestHttpServer::accept()
{
    QTcpSocket *socket = nextPendingConnection();
    ++m_connections;
    if (m_socket) {
        socket->abort();
        return;
    }
    m_socket = socket;
    connect(socket, &QTcpSocket::readyRead, this, &TestHttpServer::readRequest);
}

void TestHttpServer::readRequest()
{
    const bool hadHeader = headerReceived();
    m_request += m_socket->readAll();
    if (!hadHeader && headerReceived() && !m_silent)
        answer();
}

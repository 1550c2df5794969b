#include "testhttpserver.h"

#include <QHostAddress>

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
    m_socket->write(m_response);
    m_socket->disconnectFromHost();
}

void TestHttpServer::accept()
{
    QTcpSocket *socket = nextPendingConnection();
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

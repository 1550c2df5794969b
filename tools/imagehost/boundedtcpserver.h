#ifndef BOUNDEDTCPSERVER_H
#define BOUNDEDTCPSERVER_H

#include <QTcpServer>

// A listening socket that refuses, before the HTTP server buffers them,
// requests whose head or body grows past fixed bounds.
class BoundedTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    BoundedTcpServer(qint64 maxBodyBytes, QObject *parent = nullptr);

    static const qint64 maxHeadBytes = 64 * 1024;

    // Starts counting a new request on this socket (its previous one is done).
    static void RequestHandled(QTcpSocket *socket);

protected:
    void incomingConnection(qintptr handle) override;

private:
    void inspect(QTcpSocket *socket);
    void refuse(QTcpSocket *socket, int status, const QByteArray &reason, const QByteArray &text);

    qint64 maxBodyBytes;
};

#endif // BOUNDEDTCPSERVER_H

#ifndef IMAGEHOST_H
#define IMAGEHOST_H

#include <QAbstractHttpServer>
#include <QDir>
#include <QHttpServerResponse>

class BoundedTcpServer;

// Takes screenshot uploads and serves the page, file, thumbnail and short
// links it answers with. Every name it writes under its data folder is one
// it generated itself.
class ImageHost : public QAbstractHttpServer
{
    Q_OBJECT
public:
    static const quint16 defaultPort = 8466;
    static const qint64 maxUploadBytes = 32 * 1024 * 1024;
    static const int thumbnailSize = 200;
    // Decoded size of the largest picture taken: three 4K screens side by
    // side, with room to spare.
    static const int maxImageMegabytes = 256;

    ImageHost(const QString &dataFolder, QObject *parent = nullptr);

    // Listens on 127.0.0.1 only; port 0 picks a free one. False on failure.
    bool Listen(quint16 port);
    // How long a connection may stay silent before it is closed.
    void SetIdleTimeout(int ms);
    // How long a request may take to arrive whole.
    void SetRequestTimeout(int ms);
    // "http://127.0.0.1:port", the base of every link handed out.
    QString BaseUrl() const;
    QString ErrorText() const { return errorText; }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    QHttpServerResponse respond(const QHttpServerRequest &request);
    QHttpServerResponse upload(const QHttpServerRequest &request);
    QHttpServerResponse page(const QString &id) const;
    QHttpServerResponse file(const QString &folder, const QString &name) const;
    // The stored file name of an upload ("id.png" or "id.jpg"), or empty.
    QString storedName(const QString &id) const;
    static QString newId();

    QDir data;
    BoundedTcpServer *tcp = nullptr;
    QString errorText;
};

#endif // IMAGEHOST_H

#ifndef CUPLOADER_H
#define CUPLOADER_H

#include <functional>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>

class CBoundedReply;
class QUrl;

// Sends a finished picture to the image host and turns the host's answer
// into the clipboard text and a message for the tray.
class CUploader : public QObject
{
    Q_OBJECT
public:
    using UrlOpener = std::function<void(const QUrl &)>;

    explicit CUploader(QObject *parent);

    // Queues the upload and returns at once; LinkReceived reports the outcome.
    // The request goes out once the account key has come from the secret
    // store, which may take its time (an unlock prompt).
    void StartUpload(const QPixmap &picture);

    // How long a transfer may stall before it fails; 60 s unless changed.
    void SetTransferTimeout(int msec);
    int TransferTimeout() const { return transferTimeout; }
    // How long a whole exchange may take, however steadily the host
    // trickles; 60 s from the request's start unless changed.
    void SetExchangeDeadline(int msec);
    int ExchangeDeadline() const { return exchangeDeadline; }
    // The most an answer may hold; the five fields are short.
    static constexpr qint64 MaxAnswerBytes = 1024 * 1024;

    // Replaces the browser call (tests); an empty opener restores the default.
    static void SetUrlOpener(UrlOpener opener);

    // The host (with an optional ":port") that uploads go to, and the name
    // the thumbnail rule looks for in file links: QUORVANE_UPLOAD_HOST, else
    // the local image host's default address.
    static QString DefaultUploadHost();
    // Installation keys that must never be sent again.
    static const QStringList &RetiredKeys();

signals:
    void LinkReceived(QString);

public slots:
    void UploadFinished();

private:
    static QString RandomDigits(int count);
    void Post(const QByteArray &boundary, const QByteArray &installationKey,
              const QByteArray &accountKey, const QByteArray &image);

    CBoundedReply *currentClient = nullptr;
    QString uploadHost;
    QString uploadPath;
    QString imageHost;
    int transferTimeout = 60000;
    int exchangeDeadline = 60000;
};

#endif // CUPLOADER_H

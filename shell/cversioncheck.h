#ifndef CVERSIONCHECK_H
#define CVERSIONCHECK_H

#include <QByteArray>
#include <QObject>
#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;

// One request to the version-check service: a plain-HTTP POST with an empty
// body. The answer is only collected, never examined.
class CVersionCheck : public QObject
{
    Q_OBJECT
public:
    explicit CVersionCheck(QObject *parent = nullptr);
    ~CVersionCheck() override;

    // "host" or "host:port" of the service: QUORVANE_VERSION_HOST when set,
    // otherwise the built-in address.
    static QString hostAddress();

    // Time allowed for a whole exchange before it is given up, in ms.
    static int transferTimeout();
    static void setTransferTimeout(int ms);

    // Sends the request to address ("host" or "host:port"; port 80 when none).
    void start(const QString &address);

    // What has been received so far, as Latin-1 text up to the first zero byte.
    QString answer() const;

signals:
    // Once per request, after the answer, a failure or the time-out.
    void done(bool error);

private:
    void readAvailable();
    void finish();

    QNetworkAccessManager *manager;
    QPointer<QNetworkReply> reply;
    QByteArray received;
};

#endif // CVERSIONCHECK_H

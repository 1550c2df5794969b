#ifndef CVERSIONCHECK_H
#define CVERSIONCHECK_H

#include <QByteArray>
#include <QObject>
#include <QPointer>

class CBoundedReply;

// One request to the version-check service: a plain-HTTP POST with an empty
// body. The answer is only collected, never examined, and only up to
// MaxAnswerBytes: a version fits in a line.
class CVersionCheck : public QObject
{
    Q_OBJECT
public:
    explicit CVersionCheck(QObject *parent = nullptr);
    ~CVersionCheck() override;

    // "host" or "host:port" of the service: QUORVANE_VERSION_HOST when set
    // (without surrounding blanks), otherwise the built-in address.
    static QString hostAddress();

    // Time allowed for a whole exchange before it is given up, in ms.
    static int transferTimeout();
    static void setTransferTimeout(int ms);

    static constexpr qint64 MaxAnswerBytes = 4 * 1024;

    // Sends the request to address ("host" or "host:port"; port 80 when none).
    void start(const QString &address);

    // What to show: the host's answer (an error page's too) as Latin-1 text
    // up to the first zero byte; after a failure with no answer to show
    // (no connection, too long, out of time), what went wrong.
    QString answer() const;

signals:
    // Once per request, after the answer, a failure or the time-out.
    void done(bool error);

private:
    void finish();

    QPointer<CBoundedReply> reply;
    QByteArray received;
    QString failure;
};

#endif // CVERSIONCHECK_H

#ifndef CBOUNDEDREPLY_H
#define CBOUNDEDREPLY_H

#include "upload/chttpanswerreader.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QIODevice;
class QTcpSocket;

// One HTTP/1.1 exchange on a connection of its own, read within bounds, so
// that no host can hold it open or fill the memory: the answer is read here,
// as it arrives, and counted however it is framed; the exchange ends at a
// deadline counted from its start, or earlier when nothing moves in either
// direction for the stall time. Qt's own client reads a chunked body in its
// network thread for as long as bytes keep coming, past any limit set on it.
// The request is sent once and never again: a host may hold an upload
// already when the connection breaks. finished() comes once; the owner then
// deletes the exchange.
class CBoundedReply : public QObject
{
    Q_OBJECT
public:
    enum Outcome
    {
        Running,
        // A 2xx answer, read whole.
        Answered,
        // Any other status; the body is read only when asked for.
        ErrorStatus,
        TooLong,
        TimedOut,
        // Refused, reset, unreachable, an answer that cannot be read one
        // way only, ...
        Failed
    };

    // Connects to host:port and sends `head` (the request line and fields,
    // without the blank line that ends them; "Connection: close" is added)
    // and then `body` (may be null; the exchange takes it over). The
    // deadline starts at once.
    CBoundedReply(const QString &host, quint16 port, const QByteArray &head, QIODevice *body,
                  qint64 maxBytes, int deadlineMs, QObject *parent = nullptr);

    // No silence longer than this (ms); 0, the default, allows any.
    void setStallTimeout(int ms);
    // Whether the body of an answer outside 2xx is read (it is not by
    // default: the exchange ends as soon as its status is known).
    void setReadErrorBody(bool read);

    Outcome outcome() const { return result; }
    // The body as far as it was read; empty unless Answered or ErrorStatus.
    QByteArray body() const { return received; }
    // 0 until the answer's head has arrived.
    int status() const { return answer.headRead() ? answer.status() : 0; }
    // What went wrong, for the user: the status and its reason phrase for
    // ErrorStatus, else a sentence; empty when Answered.
    QString errorText() const;
    // Abandons the exchange without a report.
    void cancel();

signals:
    void finished();

private:
    void sendMore();
    void readAvailable();
    void connectionEnded();
    void progressed();
    void stop(Outcome why);

    QTcpSocket *const socket;
    QPointer<QIODevice> requestBody;
    QByteArray requestHead;
    CHttpAnswerReader answer;
    QByteArray received;
    QString failure;
    QTimer deadline;
    QTimer stall;
    Outcome result = Running;
    bool readErrorBody = false;
    bool reached = false;
};

#endif // CBOUNDEDREPLY_H

#ifndef CBOUNDEDREPLY_H
#define CBOUNDEDREPLY_H

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class QNetworkReply;

// Reads one network reply within bounds, so that no host can hold an
// exchange open or fill the memory: the body is read only up to a size
// limit, and the exchange ends at a deadline counted from its start, or
// earlier when nothing moves in either direction for the stall time.
// A child of the reply it watches; finished() comes once, after the reply
// has ended, and the owner then deletes the reply.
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
        // Refused, reset, unreachable, ...: the reply's own error.
        Failed
    };

    // Starts the deadline at once: call it as the request is sent.
    CBoundedReply(QNetworkReply *reply, qint64 maxBytes, int deadlineMs);

    // No silence longer than this (ms); 0, the default, allows any.
    void setStallTimeout(int ms);
    // Whether the body of an answer outside 2xx is read (it is not by
    // default: the reply ends as soon as its status is known).
    void setReadErrorBody(bool read);

    QNetworkReply *reply() const { return watched; }
    Outcome outcome() const { return result; }
    // The body as far as it was read; empty unless Answered or ErrorStatus.
    QByteArray body() const { return received; }
    int status() const;
    // What went wrong, for the user: the status and its reason phrase for
    // ErrorStatus, else a sentence; empty when Answered.
    QString errorText() const;

signals:
    void finished();

private:
    void headArrived();
    void readAvailable();
    void progressed();
    void replyFinished();
    void stop(Outcome why);

    QNetworkReply *const watched;
    QByteArray received;
    QTimer deadline;
    QTimer stall;
    qint64 limit;
    Outcome result = Running;
    bool readErrorBody = false;
    bool reported = false;
};

#endif // CBOUNDEDREPLY_H

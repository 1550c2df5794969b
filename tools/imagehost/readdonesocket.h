#ifndef READDONESOCKET_H
#define READDONESOCKET_H

#include <QTcpSocket>

// A socket that tells when every receiver of readyRead has had its turn,
// so that what they left unread can be told apart from bytes arriving
// later.
class ReadDoneSocket : public QTcpSocket
{
    Q_OBJECT
public:
    using QTcpSocket::QTcpSocket;

signals:
    // Emitted after every other slot connected to readyRead, each time.
    void readyReadDone();

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    QMetaObject::Connection last;
    bool moving = false;
};

#endif // READDONESOCKET_H

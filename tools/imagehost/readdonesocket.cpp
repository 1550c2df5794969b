#include "readdonesocket.h"

#include <QMetaMethod>

void ReadDoneSocket::connectNotify(const QMetaMethod &signal)
{
    QTcpSocket::connectNotify(signal);
    if (moving || signal != QMetaMethod::fromSignal(&QIODevice::readyRead))
        return;
    // Slots run in the order they were connected: moved behind each new
    // reader, the relay stays last.
    moving = true;
    disconnect(last);
    last = connect(this, &QIODevice::readyRead, this, &ReadDoneSocket::readyReadDone);
    moving = false;
}

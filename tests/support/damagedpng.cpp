#include "damagedpng.h"

#include <QFile>
#include <QtEndian>
#include <zlib.h>

namespace {

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

} // namespace

QByteArray DamagedPng::bytes(quint32 claimed)
{
    // A sound 10 x 10 header, so that the decoder reads on to the next chunk.
    const QByteArray header =
        "IHDR" + bigEndian(10) + bigEndian(10) + QByteArray("\x08\x02\0\0\0", 5);
    const QByteArray ihdr =
        bigEndian(13) + header +
        bigEndian(quint32(
            crc32(0, reinterpret_cast<const Bytef *>(header.constData()), uInt(header.size()))));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + ihdr + bigEndian(claimed) + "tEXt" +
           QByteArray("Comment\0", 8) + QByteArray(bytesAfterClaim - 8, 'x');
}

bool DamagedPng::write(const QString &fileName, quint32 claimed)
{
    const QByteArray file = bytes(claimed);
    QFile out(fileName);
    return out.open(QIODevice::WriteOnly) && out.write(file) == file.size() && out.flush();
}

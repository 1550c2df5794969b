#include "files/cpngchunkcheck.h"

#include <cstring>
#include <QBuffer>
#include <QScopeGuard>
#include <QtEndian>

namespace {

// Chunk types are four ASCII letters; anything else is shown as bytes.
QString typeName(const char *type)
{
    const QByteArray bytes(type, 4);
    for (const char c : bytes) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return QStringLiteral("0x") + QString::fromLatin1(bytes.toHex());
    }
    return QString::fromLatin1(bytes);
}

} // namespace

QString CPngChunkCheck::Problem(QIODevice *device)
{
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    const qint64 start = device->pos();
    const auto restore = qScopeGuard([device, start] { device->seek(start); });
    if (device->peek(8) != QByteArray::fromRawData(signature, 8))
        return QString();
    const qint64 size = device->size() - start;
    for (qint64 at = 8;;) {
        const qint64 left = size - at;
        // Between two chunks, without IEND: nothing claimed is missing, and
        // the decoder says what it makes of the rest.
        if (left == 0)
            return QString();
        char header[8];
        if (left < 12 || !device->seek(start + at) || device->read(header, 8) != 8)
            return tr("The PNG file is cut short inside a chunk.");
        const quint32 length = qFromBigEndian<quint32>(header);
        if (length > maxChunkLength) {
            return tr("The PNG file is damaged: its %1 chunk claims %2 bytes, more than a PNG "
                      "chunk may hold.")
                .arg(typeName(header + 4))
                .arg(length);
        }
        // Its data and the 4 bytes of its checksum.
        if (qint64(length) + 4 > left - 8) {
            return tr("The PNG file is damaged: its %1 chunk claims %2 bytes, but only %3 "
                      "follow it.")
                .arg(typeName(header + 4))
                .arg(length)
                .arg(left - 8);
        }
        if (std::memcmp(header + 4, "IEND", 4) == 0)
            return QString();
        at += 12 + qint64(length);
    }
}

QString CPngChunkCheck::Problem(const QByteArray &file)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    return Problem(&buffer);
}

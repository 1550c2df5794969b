#ifndef CPNGCHUNKCHECK_H
#define CPNGCHUNKCHECK_H

#include <QCoreApplication>
#include <QString>

class QIODevice;

// Walks the chunk headers of a PNG file without decoding it. The decoder
// trusts a chunk's declared length: it allocates that much and reads on
// until the file runs out, so a few bytes claiming gigabytes cost seconds
// and gigabytes before it fails. A chunk that runs past the end of the file
// is refused here, from its header alone. Anything that is no PNG file is
// left to the decoder.
class CPngChunkCheck
{
    Q_DECLARE_TR_FUNCTIONS(CPngChunkCheck)
public:
    // The longest chunk PNG allows: lengths are 31-bit numbers.
    static const quint32 maxChunkLength = 0x7fffffff;

    // Empty when the bytes from the device's position on are no PNG file or
    // one whose chunks fit it up to IEND; else why it is refused. Reads only
    // the chunk headers, seeking past their data, and leaves the device where
    // it was. The device must allow seeking.
    static QString Problem(QIODevice *device);
    static QString Problem(const QByteArray &file);
};

#endif // CPNGCHUNKCHECK_H

#ifndef DAMAGEDPNG_H
#define DAMAGEDPNG_H

#include <QByteArray>
#include <QString>

// A 68-byte PNG file whose text chunk claims far more bytes than follow
// it: a decoder that believes the claim allocates it all and reads on until
// the file runs out.
class DamagedPng
{
public:
    // The file, its tEXt chunk claiming `claimed` bytes (by default the
    // largest length PNG allows, just under 2 GiB).
    static QByteArray bytes(quint32 claimed = 0x7fffffff);
    // The bytes after the text chunk's length and type: all there is of it.
    static const int bytesAfterClaim = 27;
    // Writes the file; false when it cannot.
    static bool write(const QString &fileName, quint32 claimed = 0x7fffffff);
};

#endif // DAMAGEDPNG_H

#ifndef PLAINPNGREADER_H
#define PLAINPNGREADER_H

#include <QByteArray>
#include <QImage>

// Reads the PNG files screenshot tools send, several times faster than Qt's
// reader: 8 bits per sample, RGB or RGBA, not interlaced, with no chunk but
// IHDR, pHYs (in metres), IDAT and IEND, every check sum right and nothing
// after IEND. Such a file gives exactly the image Qt's reader gives; for any
// other data the result is null and Qt's reader has the say. A stream made
// of strips deflated on their own, one IDAT chunk each, is read on all cores.
class PlainPngReader
{
public:
    static QImage read(const QByteArray &file);
};

#endif // PLAINPNGREADER_H

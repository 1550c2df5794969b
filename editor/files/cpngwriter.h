#ifndef CPNGWRITER_H
#define CPNGWRITER_H

#include <QByteArray>
#include <QImage>
#include <QString>

// Writes PNG files several times faster than Qt's writer on large
// screenshots, at a similar size: one cheap fixed row filter instead of the
// adaptive choice, and the picture deflated in strips of rows on all cores
// (threads started and joined within the call), joined into one stream.
// Pixels read back unchanged (8 bits per channel, straight alpha as Qt's
// writer stores it), with the image's colour space and text keys kept as
// Qt's writer keeps them. Every file is deflate-compressed, whatever the
// quality.
class CPngWriter
{
public:
    explicit CPngWriter(const QString &fileName);

    // 0 to 100, as for Qt's image writers: a higher quality spends less
    // effort on compression and gives a larger file. Below 0: the default.
    void setQuality(int quality);
    // Creates or replaces the file, through a temporary file beside it that
    // takes its place only once complete; false with errorString() set on
    // failure, the file then left as it was. Where the folder takes no new
    // file, a file there that may be written is written in place.
    bool write(const QImage &image);
    QString errorString() const;

    // The whole PNG file of an image, empty for a null image.
    static QByteArray encode(const QImage &image, int quality);
    // The zlib level used for a quality: Qt's own mapping, 9 (smallest) to
    // 1 (fastest), except that the top qualities get 1 where Qt stores
    // uncompressed; 6, zlib's default, below 0.
    static int compressionLevel(int quality);
    // At most this many threads per picture (measurements); 0, the
    // default, means one per core.
    static void setThreadLimit(int threads);

private:
    QString fileName;
    int quality = -1;
    QString error;
};

#endif // CPNGWRITER_H

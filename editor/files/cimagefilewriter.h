#ifndef CIMAGEFILEWRITER_H
#define CIMAGEFILEWRITER_H

#include <functional>
#include <QByteArray>
#include <QImage>
#include <QString>

// Writes a picture to a file in the format its name asks for: PNG through
// our own writer, JPEG and the other formats through Qt's, encoded in memory
// first (a few megabytes), so that a failure to write is the file's, with the
// system's reason, and not the encoder's. Either way the file is written
// beside the target and takes its place only once complete, so a failed save
// leaves the old file as it was; where the folder takes no new file, a file
// there that may be written is written in place.
class CImageFileWriter
{
public:
    explicit CImageFileWriter(const QString &fileName);

    // 0 to 100, as for Qt's image writers; below 0: the format's default.
    void setQuality(int quality);
    // False with errorString() set on failure.
    bool write(const QImage &image);
    QString errorString() const;

    // The image format a file of that name is written in, by its suffix:
    // "png", "jpeg", or another format the toolkit can write; empty for any
    // other name.
    static QByteArray formatForName(const QString &fileName);
    // What a save to that name writes: the format of its suffix; a name
    // without a known one keeps the old rule, PNG when it holds ".png",
    // JPEG otherwise.
    static QByteArray saveFormat(const QString &fileName);
    // False, with the reason, for a name that exists but is no regular file
    // (a device, a pipe), which a save must not replace.
    static bool replaceable(const QString &fileName, QString *reason);

    // Hands bytes to the file; false once the file takes no more.
    using Sink = std::function<bool(const char *data, qint64 size)>;
    enum class Outcome
    {
        Written,
        NotOpened,
        NotProduced,
        NotWritten
    };
    // Writes what `produce` hands to its sink to the file, atomically where
    // the folder allows it; `fileError` gets the system's reason when the
    // file could not be opened or written. `produce` returns false when it
    // could not make its bytes or the sink refused them.
    static Outcome writeAtomically(const QString &fileName,
                                   const std::function<bool(const Sink &)> &produce,
                                   QString *fileError);

private:
    QString fileName;
    int quality = -1;
    QString error;
};

#endif // CIMAGEFILEWRITER_H

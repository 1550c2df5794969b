#include "files/cimagefilewriter.h"

#include "files/cpngwriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace {

// Failures that Qt's writer reports too keep its words, so that Qt's own
// translations cover them.
QString qtWriterText(const char *text)
{
    return QCoreApplication::translate("QImageWriter", text);
}

} // namespace

CImageFileWriter::CImageFileWriter(const QString &fileName) : fileName(fileName) {}

void CImageFileWriter::setQuality(int value)
{
    quality = value;
}

QString CImageFileWriter::errorString() const
{
    return error;
}

QByteArray CImageFileWriter::formatForName(const QString &fileName)
{
    const QByteArray suffix = QFileInfo(fileName).suffix().toLower().toLatin1();
    if (suffix == "png")
        return "png";
    if (suffix == "jpg" || suffix == "jpeg")
        return "jpeg";
    if (!suffix.isEmpty() && QImageWriter::supportedImageFormats().contains(suffix))
        return suffix;
    return QByteArray();
}

QByteArray CImageFileWriter::saveFormat(const QString &fileName)
{
    const QByteArray format = formatForName(fileName);
    if (!format.isEmpty())
        return format;
    return fileName.toLower().contains(QLatin1String(".png")) ? "png" : "jpeg";
}

bool CImageFileWriter::replaceable(const QString &fileName, QString *reason)
{
    // Written to a temporary file and renamed over it, a device or a pipe
    // would be replaced by a plain file, and opened directly, a pipe without a
    // reader would wait for good.
    const QFileInfo target(fileName);
    if (!target.exists() || target.isFile())
        return true;
    if (reason)
        *reason = qtWriterText("Cannot open device for writing: %1")
                      .arg(QCoreApplication::translate("CPngWriter", "not a regular file"));
    return false;
}

CImageFileWriter::Outcome CImageFileWriter::writeAtomically(
    const QString &fileName, const std::function<bool(const Sink &)> &produce, QString *fileError)
{
    QSaveFile file(fileName);
    // A folder that takes no new files may still hold one the user may
    // write: that one is written in place.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        *fileError = file.errorString();
        return Outcome::NotOpened;
    }
    bool refused = false;
    // A full disk first takes part of the data without a word; the next
    // write then fails with the system's reason.
    const Sink sink = [&](const char *data, qint64 size) {
        for (qint64 left = size; left > 0;) {
            const qint64 taken = file.write(data, left);
            if (taken <= 0) {
                refused = true;
                return false;
            }
            data += taken;
            left -= taken;
        }
        return true;
    };
    if (!produce(sink) && !refused) {
        file.cancelWriting();
        return Outcome::NotProduced;
    }
    if (refused || !file.commit()) {
        *fileError = file.errorString();
        return Outcome::NotWritten;
    }
    return Outcome::Written;
}

bool CImageFileWriter::write(const QImage &image)
{
    error.clear();
    const QByteArray format = saveFormat(fileName);
    if (format == "png") {
        CPngWriter writer(fileName);
        writer.setQuality(quality);
        if (writer.write(image))
            return true;
        error = writer.errorString();
        return false;
    }
    if (!replaceable(fileName, &error))
        return false;
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        error = writer.errorString();
        return false;
    }
    QString fileError;
    const Outcome outcome = writeAtomically(
        fileName, [&](const Sink &put) { return put(encoded.constData(), encoded.size()); },
        &fileError);
    if (outcome == Outcome::Written)
        return true;
    error = fileError;
    return false;
}

#include "files/cimagefilereader.h"

#include "files/cpngchunkcheck.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

QImage CImageFileReader::Read(const QString &fileName, QString *reason)
{
    reason->clear();
    const QFileInfo info(fileName);
    if (info.exists() && !info.isFile()) {
        // The canvas has said so ever since: its translations carry it.
        *reason = QCoreApplication::translate("CScreen", "Not a regular file");
        return QImage();
    }
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly)) {
        *reason = CPngChunkCheck::Problem(&file);
        if (!reason->isEmpty())
            return QImage();
    }
    // Read by name as before, so that a file that cannot be opened gets the
    // reader's own reason.
    file.close();
    QImageReader reader(fileName);
    const QImage image = reader.read();
    if (image.isNull())
        *reason = reader.errorString();
    return image;
}

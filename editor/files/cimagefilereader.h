#ifndef CIMAGEFILEREADER_H
#define CIMAGEFILEREADER_H

#include <QCoreApplication>
#include <QImage>
#include <QString>

// Reads the picture files the user names for the canvas: a document, an
// added picture, the watermark. What would hold the decoder for long is
// refused before it starts: a pipe or a device, which could keep it waiting
// for good, and a PNG file whose chunks claim more than the file holds.
class CImageFileReader
{
    Q_DECLARE_TR_FUNCTIONS(CImageFileReader)
public:
    // A null image when the file holds no picture that can be read, with
    // *reason saying why.
    static QImage Read(const QString &fileName, QString *reason);
};

#endif // CIMAGEFILEREADER_H

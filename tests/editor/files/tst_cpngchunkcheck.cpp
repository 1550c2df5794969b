#include "damagedpng.h"
#include "files/cpngchunkcheck.h"
#include "files/cpngwriter.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>
#include <QtTest>

namespace {

// A picture with text keys, so that the writers put more chunks than the
// pixels into the file.
QImage sample()
{
    QImage image(120, 80, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 2, y * 3, (x ^ y) & 0xff, 200));
    image.setText(QStringLiteral("Title"), QStringLiteral("Sample"));
    image.setText(QStringLiteral("Comment"), QString(300, QLatin1Char('c')));
    return image;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

QByteArray withLength(QByteArray file, qsizetype at, quint32 length)
{
    qToBigEndian(length, file.data() + at);
    return file;
}

} // namespace

class tst_CPngChunkCheck : public QObject
{
    Q_OBJECT
private slots:
    void problem_data();
    void problem();
};

void tst_CPngChunkCheck::problem_data()
{
    // The refusal's pattern; empty where the file is left to the decoder.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("refusal");

    const QByteArray qt = encoded(sample(), "png");
    const QByteArray own = CPngWriter::encode(sample(), -1);
    QVERIFY(qt.endsWith(QByteArray("IEND\xae\x42\x60\x82", 8)));
    QVERIFY(own.endsWith(QByteArray("IEND\xae\x42\x60\x82", 8)));
    const QString past = QStringLiteral(
        "The PNG file is damaged: its %1 chunk claims %2 bytes, but only %3 follow it\\.");
    const QString beyond =
        QStringLiteral("The PNG file is damaged: its %1 chunk claims %2 bytes, more than a PNG "
                       "chunk may hold\\.");

    QTest::newRow("Qt's writer") << qt << QString();
    QTest::newRow("Qt's writer, palette")
        << encoded(sample().convertToFormat(QImage::Format_Indexed8), "png") << QString();
    QTest::newRow("own writer") << own << QString();
    QTest::newRow("own writer, fastest") << CPngWriter::encode(sample(), 100) << QString();
    // Bytes after the end are no chunk of the file.
    QTest::newRow("bytes after IEND") << qt + QByteArray(40, '\xff') << QString();
    // Nothing claimed is missing: the decoder says what it makes of it.
    QTest::newRow("missing IEND") << qt.chopped(12) << QString();
    QTest::newRow("signature alone") << qt.left(8) << QString();

    QTest::newRow("cut inside a chunk's data")
        << qt.chopped(30) << past.arg("IDAT", "\\d+", "\\d+");
    QTest::newRow("cut inside the checksum") << qt.chopped(14) << past.arg("IDAT", "\\d+", "\\d+");
    QTest::newRow("cut inside a chunk's header")
        << qt.left(8 + 25 + 5) << QStringLiteral("The PNG file is cut short inside a chunk\\.");
    QTest::newRow("2 GiB text chunk")
        << DamagedPng::bytes() << past.arg("tEXt", "2147483647").arg(DamagedPng::bytesAfterClaim);
    QTest::newRow("length past 2^31 - 1")
        << DamagedPng::bytes(0x80000000) << beyond.arg("tEXt", "2147483648");
    QTest::newRow("largest length")
        << DamagedPng::bytes(0xffffffff) << beyond.arg("tEXt", "4294967295");
    // One byte too long: the checksum would end past the file.
    QTest::newRow("IHDR one byte past the end")
        << withLength(qt.left(33), 8, 14) << past.arg("IHDR", "14", "17");
    QTest::newRow("type that is no name")
        << withLength(qt.left(8) + QByteArray("\0\0\0\0\x01\x02\x03\x04....", 12), 8, 100)
        << past.arg("0x01020304", "100", "4");

    QTest::newRow("JPEG") << encoded(sample(), "jpeg") << QString();
    QTest::newRow("BMP") << encoded(sample(), "bmp") << QString();
    QTest::newRow("text") << QByteArray("not a picture at all") << QString();
    QTest::newRow("empty") << QByteArray() << QString();
}

void tst_CPngChunkCheck::problem()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, refusal);
    const QString problem = CPngChunkCheck::Problem(file);
    if (refusal.isEmpty())
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    else
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(refusal))
                     .match(problem)
                     .hasMatch(),
                 qPrintable(problem));

    // On a device the file starts where it stands, and it stays there for
    // the decoder.
    QByteArray prefixed = "prefix" + file;
    QBuffer device(&prefixed);
    QVERIFY(device.open(QIODevice::ReadOnly));
    QVERIFY(device.seek(6));
    QCOMPARE(CPngChunkCheck::Problem(&device), problem);
    QCOMPARE(device.pos(), qint64(6));
}

QTEST_MAIN(tst_CPngChunkCheck)
#include "tst_cpngchunkcheck.moc"

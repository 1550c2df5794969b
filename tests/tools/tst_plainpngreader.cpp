#include "cpngwriter.h"
#include "plainpngreader.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QtEndian>
#include <QTest>
#include <zlib.h>

namespace {

// Gradients, flat runs, noise and every alpha: rows on which Qt's writer
// picks each of the five filters.
QImage picture(int w, int h, QImage::Format format)
{
    QImage image(w, h, QImage::Format_ARGB32);
    QRandomGenerator random(11);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int band = (y / 7) % 4;
            const QRgb noise = random.generate();
            image.setPixel(
                x, y,
                band == 0   ? qRgba(x % 256, y % 256, 90, (x * y) % 256)
                : band == 1 ? qRgba(200, 200, 200, 255)
                : band == 2 ? (noise | 0x80000000u)
                            : qRgba((x * 3 + y) % 256, (y * 5) % 256, x % 7 * 30, 255 - x % 256));
        }
    return image.convertToFormat(format);
}

QByteArray qtFile(const QImage &image, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

QByteArray chunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray out(4, Qt::Uninitialized);
    qToBigEndian(quint32(data.size()), out.data());
    const QByteArray body = type + data;
    QByteArray crc(4, Qt::Uninitialized);
    qToBigEndian(
        quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))),
        crc.data());
    return out + body + crc;
}

QByteArray header(quint32 w, quint32 h, char depth = 8, char colorType = 2, char interlace = 0)
{
    QByteArray data(13, 0);
    qToBigEndian(w, data.data());
    qToBigEndian(h, data.data() + 4);
    data[8] = depth;
    data[9] = colorType;
    data[12] = interlace;
    return data;
}

QByteArray deflated(const QByteArray &raw)
{
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    compress(reinterpret_cast<Bytef *>(out.data()), &size,
             reinterpret_cast<const Bytef *>(raw.constData()), uLong(raw.size()));
    out.resize(qsizetype(size));
    return out;
}

// A 3 x 2 RGB file put together chunk by chunk.
const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
const QByteArray rows("\x00\x10\x20\x30\x40\x50\x60\x70\x80\x90"
                      "\x01\x01\x02\x03\x04\x05\x06\x07\x08\x09",
                      20);

QByteArray smallFile(const QByteArray &between = QByteArray(), const QByteArray &data = rows,
                     const QByteArray &head = header(3, 2))
{
    return signature + chunk("IHDR", head) + between + chunk("IDAT", deflated(data)) +
           chunk("IEND", QByteArray());
}

} // namespace

class tst_PlainPngReader : public QObject
{
    Q_OBJECT
private slots:
    void sameImageAsQt_data();
    void sameImageAsQt();
    void leftToQt_data();
    void leftToQt();
    void allocationLimitIsQts();
};

void tst_PlainPngReader::sameImageAsQt_data()
{
    QTest::addColumn<QByteArray>("file");
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
        const char *kind = format == QImage::Format_RGB32 ? "rgb" : "rgba";
        for (const QSize size :
             {QSize(1, 1), QSize(2, 3), QSize(5, 9), QSize(13, 30), QSize(257, 131)}) {
            const QImage image = picture(size.width(), size.height(), format);
            QTest::addRow("Qt, %s %dx%d", kind, size.width(), size.height()) << qtFile(image);
            QTest::addRow("ours, %s %dx%d", kind, size.width(), size.height())
                << CPngWriter::encode(image, 80);
        }
        // Stored blocks, and a file of many IDAT chunks and strips.
        QTest::addRow("Qt stored, %s", kind) << qtFile(picture(120, 80, format), 100);
        QTest::addRow("ours in strips, %s", kind)
            << CPngWriter::encode(picture(1200, 500, format), 0);
    }
    QImage dense = picture(40, 30, QImage::Format_RGB32);
    dense.setDotsPerMeterX(1234);
    dense.setDotsPerMeterY(5678);
    QTest::newRow("density") << qtFile(dense);
    QTest::newRow("IDAT right after IHDR") << smallFile();
}

void tst_PlainPngReader::sameImageAsQt()
{
    QFETCH(QByteArray, file);
    const QImage qt = QImage::fromData(file, "PNG");
    QVERIFY(!qt.isNull());
    const QImage ours = PlainPngReader::read(file);
    QVERIFY(!ours.isNull());
    QCOMPARE(ours.format(), qt.format());
    QCOMPARE(ours, qt);
    QCOMPARE(ours.dotsPerMeterX(), qt.dotsPerMeterX());
    QCOMPARE(ours.dotsPerMeterY(), qt.dotsPerMeterY());
    QCOMPARE(ours.colorSpace(), qt.colorSpace());
    QCOMPARE(ours.textKeys(), qt.textKeys());
}

void tst_PlainPngReader::leftToQt_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray good = smallFile();
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("JPEG") << [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture(8, 8, QImage::Format_RGB32).save(&buffer, "JPG");
        return bytes;
    }();
    QTest::newRow("cut short") << good.left(good.size() - 5);
    QTest::newRow("bytes after IEND") << good + "x";
    QByteArray badCrc = good;
    badCrc[good.indexOf("IDAT") + 6] = char(badCrc[good.indexOf("IDAT") + 6] ^ 1);
    QTest::newRow("damaged IDAT") << badCrc;
    QTest::newRow("text") << smallFile(chunk("tEXt", QByteArray("Title\0x", 7)));
    QTest::newRow("gamma") << smallFile(chunk("gAMA", QByteArray("\0\0\xb1\x8f", 4)));
    QTest::newRow("density without unit")
        << smallFile(chunk("pHYs", QByteArray("\0\0\0\1\0\0\0\1\0", 9)));
    QTest::newRow("bad filter type") << smallFile({}, QByteArray(rows).replace(0, 1, "\x05"));
    QTest::newRow("rows missing") << smallFile({}, rows.left(15));
    QTest::newRow("rows to spare") << smallFile({}, rows + QByteArray(4, 0));
    QTest::newRow("interlaced") << smallFile({}, rows, header(3, 2, 8, 2, 1));
    QTest::newRow("16 bits") << qtFile(picture(6, 4, QImage::Format_RGBA64));
    QTest::newRow("grey") << qtFile(picture(6, 4, QImage::Format_Grayscale8));
    QTest::newRow("palette") << qtFile(
        picture(6, 4, QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8));
    QTest::newRow("no IEND") << signature + chunk("IHDR", header(3, 2)) +
                                    chunk("IDAT", deflated(rows));
    QTest::newRow("two headers") << smallFile(chunk("IHDR", header(3, 2)));
    QTest::newRow("density after the data")
        << signature + chunk("IHDR", header(3, 2)) + chunk("IDAT", deflated(rows).left(4)) +
               chunk("pHYs", QByteArray("\0\0\0\1\0\0\0\1\1", 9)) +
               chunk("IDAT", deflated(rows).mid(4)) + chunk("IEND", QByteArray());
}

void tst_PlainPngReader::leftToQt()
{
    QFETCH(QByteArray, file);
    QVERIFY(PlainPngReader::read(file).isNull());
}

void tst_PlainPngReader::allocationLimitIsQts()
{
    const QByteArray file = CPngWriter::encode(picture(1100, 1000, QImage::Format_RGB32), 80);
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(2);
    const bool qtRefuses = QImage::fromData(file).isNull();
    const bool oursDeclines = PlainPngReader::read(file).isNull();
    QImageReader::setAllocationLimit(limit);
    QVERIFY(qtRefuses);
    QVERIFY(oursDeclines);
    QVERIFY(!PlainPngReader::read(file).isNull());
}

QTEST_GUILESS_MAIN(tst_PlainPngReader)
#include "tst_plainpngreader.moc"

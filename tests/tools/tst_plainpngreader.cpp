#include "cpngwriter.h"
#include "plainpngreader.h"

#include <functional>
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

// The rows of an RGB picture, each behind the filter `filterOf` picks for it.
QByteArray filteredRows(const QImage &image, const std::function<int(int)> &filterOf)
{
    const int rowBytes = image.width() * 3;
    QByteArray out;
    QByteArray above(rowBytes, 0);
    for (int y = 0; y < image.height(); ++y) {
        QByteArray row(rowBytes, 0);
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            row[3 * x] = char(qRed(pixel));
            row[3 * x + 1] = char(qGreen(pixel));
            row[3 * x + 2] = char(qBlue(pixel));
        }
        const int filter = filterOf(y);
        out += char(filter);
        for (int i = 0; i < rowBytes; ++i) {
            const int a = i >= 3 ? uchar(row[i - 3]) : 0, b = uchar(above[i]),
                      c = i >= 3 ? uchar(above[i - 3]) : 0;
            const int p = a + b - c, pa = qAbs(p - a), pb = qAbs(p - b), pc = qAbs(p - c);
            const int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            const int predicted = filter == 1   ? a
                                  : filter == 2 ? b
                                  : filter == 3 ? (a + b) / 2
                                  : filter == 4 ? paeth
                                                : 0;
            out += char(uchar(row[i]) - predicted);
        }
        above = row;
    }
    return out;
}

// One zlib stream of the rows, in strips of `stripRows(i)` rows that each
// end with the flush `flushOf(i)` (Z_FINISH: a last block, then afresh)
// and make an IDAT chunk of their own.
QByteArray stripFile(const QImage &image, const std::function<int(int)> &stripRows,
                     const std::function<int(int)> &flushOf,
                     const std::function<int(int)> &filterOf)
{
    const QByteArray raw = filteredRows(image, filterOf);
    const qsizetype stride = image.width() * 3 + 1;
    z_stream z = {};
    deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    QByteArray file =
        signature + chunk("IHDR", header(quint32(image.width()), quint32(image.height())));
    int row = 0;
    for (int i = 0; row < image.height(); ++i) {
        const int rows = qMin(stripRows(i), image.height() - row);
        const bool last = row + rows == image.height();
        const int flush = last ? Z_FINISH : flushOf(i);
        QByteArray out(qsizetype(deflateBound(&z, uLong(rows * stride))) + 64, Qt::Uninitialized);
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(raw.constData()) + row * stride);
        z.avail_in = uInt(rows * stride);
        z.next_out = reinterpret_cast<Bytef *>(out.data());
        z.avail_out = uInt(out.size());
        deflate(&z, flush);
        if (flush == Z_FINISH)
            deflateReset(&z);
        out.resize(out.size() - z.avail_out);
        if (i == 0)
            out.prepend("\x78\x9c");
        if (last) {
            QByteArray check(4, Qt::Uninitialized);
            qToBigEndian(quint32(adler32(1, reinterpret_cast<const Bytef *>(raw.constData()),
                                         uInt(raw.size()))),
                         check.data());
            out += check;
        }
        file += chunk("IDAT", out);
        row += rows;
    }
    deflateEnd(&z);
    return file + chunk("IEND", QByteArray());
}

// The same file with its IDAT data cut into chunks of `size` bytes.
QByteArray recut(const QByteArray &file, int size)
{
    QByteArray stream, before, after;
    for (qsizetype at = 8; at < file.size();) {
        const qsizetype length = qFromBigEndian<quint32>(file.constData() + at);
        const QByteArray type = file.mid(at + 4, 4);
        if (type == "IDAT")
            stream += file.mid(at + 8, length);
        else
            (stream.isEmpty() ? before : after) += file.mid(at, length + 12);
        at += length + 12;
    }
    QByteArray out = signature + before;
    for (qsizetype at = 0; at < stream.size(); at += size)
        out += chunk("IDAT", stream.mid(at, size));
    return out + after;
}

// A file whose IDAT chunks' data `change` alters, every chunk sum kept right.
QByteArray withChunks(const QByteArray &file, const std::function<void(QByteArrayList &)> &change)
{
    const qsizetype first = file.indexOf("IDAT") - 4;
    const qsizetype end = file.lastIndexOf("IEND") - 4;
    QByteArrayList datas;
    for (qsizetype at = first; at < end;) {
        const qsizetype length = qFromBigEndian<quint32>(file.constData() + at);
        datas.append(file.mid(at + 8, length));
        at += length + 12;
    }
    change(datas);
    QByteArray out = file.left(first);
    for (const QByteArray &data : datas)
        out += chunk("IDAT", data);
    return out + file.mid(end);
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

    // Strip-wise streams are inflated a chunk at a time only where that is
    // provably what the whole stream gives.
    const QImage rgb = picture(97, 60, QImage::Format_RGB32);
    const auto sub = [](int) { return 1; };
    const auto strips = [](int) { return 7; };
    const auto full = [](int) { return Z_FULL_FLUSH; };
    QTest::newRow("strips on their own") << stripFile(rgb, strips, full, sub);
    QTest::newRow("strips opening with Up, Average and Paeth")
        << stripFile(rgb, strips, full, [](int y) { return y % 7 == 0 ? 2 + y / 7 % 3 : y % 5; });
    QImage repeated(97, 60, QImage::Format_RGB32);
    for (int y = 0; y < repeated.height(); ++y)
        for (int x = 0; x < repeated.width(); ++x)
            repeated.setPixel(x, y, rgb.pixel(x, y % 3));
    QTest::newRow("strips referring back") << stripFile(
        repeated, strips, [](int) { return Z_SYNC_FLUSH; }, sub);
    QTest::newRow("strips of different heights") << stripFile(
        rgb, [](int i) { return 3 + i % 4; }, full, sub);
    QTest::newRow("one strip of many chunks") << recut(qtFile(rgb), 97);
    QTest::newRow("strips cut anew") << recut(stripFile(rgb, strips, full, sub), 300);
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

    const QImage rgb = picture(97, 60, QImage::Format_RGB32);
    const QByteArray strips = stripFile(
        rgb, [](int) { return 7; }, [](int) { return Z_FULL_FLUSH; }, [](int) { return 1; });
    QTest::newRow("strips, wrong check sum") << withChunks(
        strips, [](QByteArrayList &datas) { datas.last()[datas.last().size() - 1] ^= 1; });
    // The first strip's rows, then the head of a stored block that goes on
    // into the next chunk: each chunk alone looks whole, the stream is not.
    QTest::newRow("strips, a block across chunks") << withChunks(strips, [](QByteArrayList &datas) {
        datas.first() += QByteArray("\x00\x01\x00\xfe\xff", 5);
    });
    QTest::newRow("strips, a bad filter type") << stripFile(
        rgb, [](int) { return 7; }, [](int) { return Z_FULL_FLUSH; },
        [](int y) { return y == 14 ? 5 : 1; });
    QTest::newRow("strips, a row to spare")
        << stripFile(
               picture(97, 61, QImage::Format_RGB32), [](int) { return 7; },
               [](int) { return Z_FULL_FLUSH; }, [](int) { return 1; })
               .replace(chunk("IHDR", header(97, 61)), chunk("IHDR", header(97, 60)));
    QTest::newRow("strips, stream ended early") << stripFile(
        rgb, [](int) { return 7; }, [](int i) { return i == 2 ? Z_FINISH : Z_FULL_FLUSH; },
        [](int) { return 1; });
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

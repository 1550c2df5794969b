#include "files/cimagefilewriter.h"
#include "files/cpngwriter.h"
#include "fullfolder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>
#include <sys/stat.h>
#include <zlib.h>

namespace {

// Flat areas, a gradient, lines and noise: what screenshots are made of.
QImage screenLike(int w, int h, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(QColor(240, 240, 240));
    QRandomGenerator random(7);
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (y < h / 4)
                row[x] = qRgb(x * 255 / w, 60, (200 + y) % 256);
            else if (x > w * 3 / 4)
                row[x] = qRgb(random.bounded(256), random.bounded(256), random.bounded(256));
        }
    }
    QPainter p(&image);
    p.setPen(QPen(Qt::darkBlue, 3));
    for (int i = 0; i < 20; ++i)
        p.drawLine(10, h / 4 + i * 9, w / 2, h / 3 + i * 11);
    p.end();
    return image.convertToFormat(format);
}

// Every alpha value from clear to opaque, with colours that premultiplying
// rounds.
QImage translucent(int w, int h, QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(x * 7 % 256, y * 5 % 256, (x + y) % 256, (x * y) % 256));
    return image.convertToFormat(format);
}

QImage argb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The file taken apart, with every rule a decoder relies on checked.
struct Png
{
    QString fault;
    QList<QByteArray> types;
    QByteArray header;
    QByteArray zlib;
    QByteArray rows;
};

Png parse(const QByteArray &file)
{
    Png png;
    if (!file.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8))) {
        png.fault = "no signature";
        return png;
    }
    for (qsizetype at = 8; at < file.size();) {
        if (file.size() - at < 12) {
            png.fault = "cut chunk";
            return png;
        }
        const quint32 length = qFromBigEndian<quint32>(file.constData() + at);
        const QByteArray typeAndData = file.mid(at + 4, 4 + qsizetype(length));
        const quint32 crc = qFromBigEndian<quint32>(file.constData() + at + 8 + length);
        if (crc32(0, reinterpret_cast<const Bytef *>(typeAndData.constData()),
                  uInt(typeAndData.size())) != crc) {
            png.fault = "bad check sum in " + typeAndData.left(4);
            return png;
        }
        png.types << typeAndData.left(4);
        if (png.types.last() == "IHDR")
            png.header = typeAndData.mid(4);
        if (png.types.last() == "IDAT")
            png.zlib += typeAndData.mid(4);
        at += 12 + qsizetype(length);
    }
    if (png.types.value(0) != "IHDR" || png.header.size() != 13 || png.types.last() != "IEND" ||
        !png.types.contains("IDAT")) {
        png.fault = "chunks out of order";
        return png;
    }
    const qsizetype width = qFromBigEndian<quint32>(png.header.constData());
    const qsizetype height = qFromBigEndian<quint32>(png.header.constData() + 4);
    const int channels = png.header.at(9) == 6 ? 4 : 3;
    uLongf size = uLongf(height * (1 + width * channels));
    png.rows.resize(qsizetype(size) + 1);
    if (uncompress(reinterpret_cast<Bytef *>(png.rows.data()), &size,
                   reinterpret_cast<const Bytef *>(png.zlib.constData()),
                   uLong(png.zlib.size())) != Z_OK ||
        qsizetype(size) != height * (1 + width * channels))
        png.fault = "the stream does not hold exactly the rows";
    png.rows.resize(qsizetype(size));
    return png;
}

QByteArray readAll(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray qtPng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class tst_CPngWriter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void roundTrip_data();
    void roundTrip();
    void sameFileOnAnyNumberOfThreads();
    void compressedAtEveryQuality_data();
    void compressedAtEveryQuality();
    void higherQualitySpendsLessEffort();
    void failuresAreReported();
    void keepsColourSpaceAndText_data();
    void keepsColourSpaceAndText();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();

private:
    QTemporaryDir dir;
};

void tst_CPngWriter::initTestCase()
{
    QVERIFY(dir.isValid());
}

void tst_CPngWriter::cleanup()
{
    CPngWriter::setThreadLimit(0);
}

void tst_CPngWriter::roundTrip_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("colorType");
    // Whether Qt's writer stores it as RGB or RGBA too, not grey or a palette.
    QTest::addColumn<bool>("likeQt");
    QTest::newRow("desktop grab, odd width") << screenLike(301, 389) << 2 << true;
    // Heights around the strip size (174 rows here) catch a lost or doubled strip.
    QTest::newRow("several strips") << screenLike(1000, 700) << 2 << true;
    QTest::newRow("two strips exactly") << screenLike(1000, 348) << 2 << true;
    QTest::newRow("one pixel") << screenLike(1, 1) << 2 << true;
    QTest::newRow("narrower than a vector") << screenLike(3, 5) << 2 << true;
    QTest::newRow("one vector and a tail") << screenLike(7, 4) << 2 << true;
    QTest::newRow("translucent premultiplied") << translucent(257, 300) << 6 << true;
    QTest::newRow("translucent straight")
        << translucent(101, 129, QImage::Format_ARGB32) << 6 << true;
    QTest::newRow("translucent one pixel") << translucent(1, 1) << 6 << true;
    QTest::newRow("opaque but with alpha")
        << screenLike(90, 70, QImage::Format_ARGB32) << 6 << true;
    QTest::newRow("RGBA8888") << translucent(33, 20, QImage::Format_RGBA8888) << 6 << true;
    QTest::newRow("16-bit colour") << screenLike(90, 70, QImage::Format_RGB16) << 2 << true;
    QTest::newRow("grey") << screenLike(90, 70, QImage::Format_Grayscale8) << 2 << false;
    QTest::newRow("palette") << screenLike(90, 70).convertToFormat(QImage::Format_Indexed8) << 2
                             << false;
    QTest::newRow("palette with alpha")
        << translucent(40, 30, QImage::Format_ARGB32).convertToFormat(QImage::Format_Indexed8) << 6
        << false;
}

void tst_CPngWriter::roundTrip()
{
    QFETCH(QImage, image);
    QFETCH(int, colorType);
    QFETCH(bool, likeQt);
    const QString name = dir.filePath(QStringLiteral("round.png"));
    CPngWriter writer(name);
    QVERIFY2(writer.write(image), qPrintable(writer.errorString()));
    QVERIFY(writer.errorString().isEmpty());

    const QByteArray file = readAll(name);
    const Png png = parse(file);
    QVERIFY2(png.fault.isEmpty(), qPrintable(png.fault));
    QCOMPARE(qFromBigEndian<quint32>(png.header.constData()), quint32(image.width()));
    QCOMPARE(qFromBigEndian<quint32>(png.header.constData() + 4), quint32(image.height()));
    QCOMPARE(int(png.header.at(8)), 8);
    QCOMPARE(int(png.header.at(9)), colorType);
    QCOMPARE(CPngWriter::encode(image, -1), file);

    // Read back as Qt reads its own writer's file of the same image: the
    // same density and pixels, straight alpha included, and the same format
    // where Qt's file has the same layout.
    const QImage back = QImage::fromData(file);
    const QImage qt = QImage::fromData(qtPng(image));
    QVERIFY(!back.isNull());
    QCOMPARE(back.dotsPerMeterX(), qt.dotsPerMeterX());
    QCOMPARE(back.dotsPerMeterY(), qt.dotsPerMeterY());
    if (likeQt)
        QCOMPARE(back, qt);
    QCOMPARE(argb(back), argb(qt));
    QCOMPARE(argb(back), argb(image));
}

void tst_CPngWriter::sameFileOnAnyNumberOfThreads()
{
    // Strips finishing out of order must still be joined in order.
    const QImage image = screenLike(1500, 1200);
    CPngWriter::setThreadLimit(1);
    const QByteArray alone = CPngWriter::encode(image, 80);
    CPngWriter::setThreadLimit(7);
    QCOMPARE(CPngWriter::encode(image, 80), alone);
    QCOMPARE(argb(QImage::fromData(alone)), argb(image));
}

void tst_CPngWriter::compressedAtEveryQuality_data()
{
    QTest::addColumn<int>("quality");
    for (int q : {-1, 0, 10, 50, 80, 89, 90, 95, 100})
        QTest::addRow("quality %d", q) << q;
}

void tst_CPngWriter::compressedAtEveryQuality()
{
    QFETCH(int, quality);
    const QImage image = screenLike(640, 480);
    const QString name = dir.filePath(QStringLiteral("q%1.png").arg(quality));
    CPngWriter writer(name);
    writer.setQuality(quality);
    QVERIFY(writer.write(image));

    const Png png = parse(readAll(name));
    QVERIFY2(png.fault.isEmpty(), qPrintable(png.fault));
    // A quarter of the picture is noise; stored rows would be larger than raw.
    const qint64 raw = qint64(image.height()) * (1 + image.width() * 3);
    QVERIFY2(png.zlib.size() < raw / 2, qPrintable(QString::number(png.zlib.size())));
    QCOMPARE(argb(QImage(name)), argb(image));
}

void tst_CPngWriter::higherQualitySpendsLessEffort()
{
    for (int q = 0; q <= 100; ++q) {
        const int level = CPngWriter::compressionLevel(q);
        QVERIFY2(level >= 1 && level <= 9, qPrintable(QString::number(q)));
        if (q > 0)
            QVERIFY2(level <= CPngWriter::compressionLevel(q - 1), qPrintable(QString::number(q)));
    }
    const QImage image = screenLike(640, 480);
    const qsizetype smallest = CPngWriter::encode(image, 0).size();
    const qsizetype fastest = CPngWriter::encode(image, 100).size();
    QVERIFY2(smallest < fastest, qPrintable(QStringLiteral("%1 %2").arg(smallest).arg(fastest)));
}

void tst_CPngWriter::failuresAreReported()
{
    const QImage image = screenLike(50, 40);

    // Qt's writer's words for the same failures.
    const QString missing = dir.filePath(QStringLiteral("no-such-folder/shot.png"));
    QImageWriter qt(missing, "PNG");
    QVERIFY(!qt.write(image));
    CPngWriter unwritable(missing);
    QVERIFY(!unwritable.write(image));
    QCOMPARE(unwritable.errorString(), qt.errorString());
    QVERIFY(!QFile::exists(missing));

    const QString emptyName = dir.filePath(QStringLiteral("empty.png"));
    QImageWriter qtEmpty(emptyName, "PNG");
    QVERIFY(!qtEmpty.write(QImage()));
    CPngWriter empty(emptyName);
    QVERIFY(!empty.write(QImage()));
    QCOMPARE(empty.errorString(), qtEmpty.errorString());
    QVERIFY(!QFile::exists(emptyName));
    QVERIFY(CPngWriter::encode(QImage(), 80).isEmpty());

    // A pipe is refused, not replaced by a file, and not waited on for a reader.
    const QString pipe = dir.filePath(QStringLiteral("pipe.png"));
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    CPngWriter piped(pipe);
    QVERIFY(!piped.write(image));
    QVERIFY2(piped.errorString().contains(QLatin1String("not a regular file")),
             qPrintable(piped.errorString()));
    QVERIFY(!QFileInfo(pipe).isFile() && QFileInfo::exists(pipe));
    QString reason;
    QVERIFY(!CImageFileWriter::replaceable(pipe, &reason));
    QCOMPARE(reason, piped.errorString());
    QVERIFY(CImageFileWriter::replaceable(dir.filePath(QStringLiteral("new.png")), nullptr));
}

void tst_CPngWriter::keepsColourSpaceAndText_data()
{
    QTest::addColumn<QImage>("image");
    const QImage plain = screenLike(120, 90);
    const auto tagged = [&](const QColorSpace &space, const QList<QPair<QString, QString>> &text) {
        QImage image = plain;
        image.setColorSpace(space);
        for (const auto &[key, value] : text)
            image.setText(key, value);
        return image;
    };
    QTest::newRow("neither") << plain;
    QTest::newRow("Adobe RGB and a short text")
        << tagged(QColorSpace::AdobeRgb, {{QStringLiteral("Title"), QStringLiteral("Shot")}});
    QTest::newRow("sRGB") << tagged(QColorSpace::SRgb, {});
    QTest::newRow("Display P3 with alpha")
        << tagged(QColorSpace::DisplayP3, {}).convertToFormat(QImage::Format_ARGB32);
    QTest::newRow("linear ProPhoto, no description") << tagged(
        QColorSpace(QColorSpace::Primaries::ProPhotoRgb, QColorSpace::TransferFunction::Linear),
        {});
    QTest::newRow("long, non-Latin-1 and odd keys") << tagged(
        {},
        {{QStringLiteral("Comment"), QString(300, QLatin1Char('x'))},
         {QStringLiteral("Author"), QStringLiteral("J\u00f6rg")},
         {QStringLiteral("Description"), QStringLiteral("\u0421\u043d\u0438\u043c\u043e\u043a")},
         {QStringLiteral("Long"), QString(60, QChar(0x4e2d))},
         {QStringLiteral("  Two  spaces\t"), QStringLiteral("tab\tin it")},
         {QStringLiteral("Cut"), QStringLiteral("before") + QChar(0) + QStringLiteral("after")}});
}

// What Qt's reader finds in the file is what it finds in Qt's writer's file
// of the same image: the colour space, every text key and the pixels.
void tst_CPngWriter::keepsColourSpaceAndText()
{
    QFETCH(QImage, image);
    const QString name = dir.filePath(QStringLiteral("tagged.png"));
    CPngWriter writer(name);
    QVERIFY2(writer.write(image), qPrintable(writer.errorString()));
    const QByteArray file = readAll(name);
    const Png png = parse(file);
    QVERIFY2(png.fault.isEmpty(), qPrintable(png.fault));
    const Png qtFile = parse(qtPng(image));
    QVERIFY2(qtFile.fault.isEmpty(), qPrintable(qtFile.fault));
    // The same chunks in the same order, the picture's aside.
    const auto metadata = [](QList<QByteArray> types) {
        types.removeAll("IDAT");
        return types;
    };
    QCOMPARE(metadata(png.types), metadata(qtFile.types));

    const QImage back = QImage::fromData(file);
    const QImage qt = QImage::fromData(qtPng(image));
    QVERIFY(!back.isNull());
    QCOMPARE(back.colorSpace(), qt.colorSpace());
    QCOMPARE(back.colorSpace().isValid(), image.colorSpace().isValid());
    if (image.colorSpace().isValid())
        QCOMPARE(back.colorSpace(), image.colorSpace());
    QCOMPARE(back.textKeys(), qt.textKeys());
    for (const QString &key : qt.textKeys())
        QCOMPARE(back.text(key), qt.text(key));
    for (const QString &key : image.textKeys())
        if (key.trimmed() == key && !image.text(key).contains(QChar(0)))
            QCOMPARE(back.text(key), image.text(key));
    QCOMPARE(argb(back), argb(image));
    // The upload's bytes are the file's.
    QCOMPARE(CPngWriter::encode(image, -1), file);
}

void tst_CPngWriter::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<qint64>("room");
    QTest::newRow("no room") << qint64(0);
    QTest::newRow("room for part of it") << qint64(64 * 1024);
}

void tst_CPngWriter::failedWriteKeepsOldFile()
{
    QFETCH(qint64, room);
    FullFolder full;
    QVERIFY(full.isValid());
    qInfo() << (full.onTmpfs() ? "on a full tmpfs" : "under a file size limit");
    const QString name = full.filePath(QStringLiteral("shot.png"));
    CPngWriter old(name);
    QVERIFY(old.write(screenLike(40, 30)));
    const QByteArray before = readAll(name);
    QVERIFY(full.fill(room));

    // Noise compresses badly: far more than the room left.
    QImage large(700, 700, QImage::Format_ARGB32);
    QRandomGenerator random(3);
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x)
            large.setPixel(x, y, random.generate());
    CPngWriter writer(name);
    QVERIFY(!writer.write(large));
    QVERIFY2(writer.errorString().contains(full.failure()), qPrintable(writer.errorString()));
    QCOMPARE(readAll(name), before);
    // Nothing left behind beside it.
    QCOMPARE(QDir(full.path()).entryList(QDir::Files), QStringList{QStringLiteral("shot.png")});
}

QTEST_GUILESS_MAIN(tst_CPngWriter)
#include "tst_cpngwriter.moc"

#include "closedfolder.h"
#include "files/cimagefilewriter.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

QImage sample()
{
    QImage image(48, 32, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 5, y * 7, 90));
    return image;
}

QByteArray readAll(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_CImageFileWriter : public QObject
{
    Q_OBJECT
private slots:
    void saveFormat_data();
    void saveFormat();
    void writesTheNamedFormat_data();
    void writesTheNamedFormat();
    void refusals_data();
    void refusals();
    void atomicWrite();
    void writesInPlaceWhereNoNewFile();

private:
    QTemporaryDir dir;
};

void tst_CImageFileWriter::saveFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("byName");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("png") << "shot.png" << QByteArray("png") << QByteArray("png");
    QTest::newRow("upper case") << "shot.PNG" << QByteArray("png") << QByteArray("png");
    QTest::newRow("jpg") << "shot.jpg" << QByteArray("jpeg") << QByteArray("jpeg");
    QTest::newRow("jpeg") << "a/b.JPEG" << QByteArray("jpeg") << QByteArray("jpeg");
    QTest::newRow("bmp") << "shot.bmp" << QByteArray("bmp") << QByteArray("bmp");
    QTest::newRow("png before another suffix")
        << "shot.png.jpg" << QByteArray("jpeg") << QByteArray("jpeg");
    QTest::newRow("png inside an unknown suffix")
        << "shot.Png.backup" << QByteArray() << QByteArray("png");
    QTest::newRow("no suffix") << "shot" << QByteArray() << QByteArray("jpeg");
}

void tst_CImageFileWriter::saveFormat()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, byName);
    QFETCH(QByteArray, saved);
    QCOMPARE(CImageFileWriter::formatForName(name), byName);
    QCOMPARE(CImageFileWriter::saveFormat(name), saved);
}

void tst_CImageFileWriter::writesTheNamedFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("png") << "out.png" << QByteArray("png");
    QTest::newRow("jpeg") << "out.jpg" << QByteArray("jpeg");
    QTest::newRow("bmp") << "out.bmp" << QByteArray("bmp");
    QTest::newRow("no suffix") << "out" << QByteArray("jpeg");
}

// Over an older file of the same name, which is replaced whole.
void tst_CImageFileWriter::writesTheNamedFormat()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    const QString file = dir.filePath(name);
    QVERIFY(QImage(400, 300, QImage::Format_RGB32).save(file, "bmp"));
    CImageFileWriter writer(file);
    writer.setQuality(90);
    QVERIFY2(writer.write(sample()), qPrintable(writer.errorString()));
    QVERIFY(writer.errorString().isEmpty());
    QImageReader reader(file);
    QCOMPARE(reader.format(), format);
    const QImage back = reader.read();
    QCOMPARE(back.size(), sample().size());
    if (format != "jpeg")
        QCOMPARE(back.convertToFormat(QImage::Format_RGB32), sample());
}

void tst_CImageFileWriter::refusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    for (const char *suffix : {"png", "jpg"}) {
        const QString s = QString::fromLatin1(suffix);
        QTest::addRow("%s, pipe", suffix) << "pipe." + s << "pipe"
                                          << "not a regular file";
        QTest::addRow("%s, missing folder", suffix) << "missing/shot." + s << "file"
                                                    << "No such file or directory";
        QTest::addRow("%s, empty image", suffix) << "empty." + s << "empty"
                                                 << "";
    }
}

void tst_CImageFileWriter::refusals()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString file = dir.filePath(name);
    if (kind == QLatin1String("pipe"))
        QCOMPARE(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    CImageFileWriter writer(file);
    QVERIFY(!writer.write(kind == QLatin1String("empty") ? QImage() : sample()));
    QVERIFY(!writer.errorString().isEmpty());
    QVERIFY2(writer.errorString().contains(reason), qPrintable(writer.errorString()));
    QCOMPARE(QFileInfo(file).isFile(), false);
    if (kind == QLatin1String("pipe")) {
        QString why;
        QVERIFY(!CImageFileWriter::replaceable(file, &why));
        QCOMPARE(why, writer.errorString());
        QFile::remove(file);
    }
}

// Bytes that cannot all be made leave the old file as it was and no
// temporary file beside it.
void tst_CImageFileWriter::atomicWrite()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("data.bin"));
    QString error;
    const auto write = [&](const QByteArray &bytes, bool complete) {
        return CImageFileWriter::writeAtomically(
            file,
            [&](const CImageFileWriter::Sink &put) {
                return put(bytes.constData(), bytes.size()) && complete;
            },
            &error);
    };
    QCOMPARE(write("first", true), CImageFileWriter::Outcome::Written);
    QCOMPARE(readAll(file), QByteArray("first"));
    QCOMPARE(write("second, cut short", false), CImageFileWriter::Outcome::NotProduced);
    QCOMPARE(readAll(file), QByteArray("first"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"data.bin"});
    QCOMPARE(CImageFileWriter::writeAtomically(
                 folder.filePath(QStringLiteral("none/data.bin")),
                 [](const CImageFileWriter::Sink &) { return true; }, &error),
             CImageFileWriter::Outcome::NotOpened);
    QVERIFY(error.contains(QLatin1String("No such file or directory")));
}

void tst_CImageFileWriter::writesInPlaceWhereNoNewFile()
{
    ClosedFolder folder;
    QVERIFY(folder.isValid());
    QVERIFY(folder.closeWith(QStringLiteral("shot.jpg"), "old"));
    CImageFileWriter writer(folder.filePath(QStringLiteral("shot.jpg")));
    QVERIFY2(writer.write(sample()), qPrintable(writer.errorString()));
    QCOMPARE(QImageReader(folder.filePath(QStringLiteral("shot.jpg"))).format(), "jpeg");
    CImageFileWriter fresh(folder.filePath(QStringLiteral("new.jpg")));
    QVERIFY(!fresh.write(sample()));
    QVERIFY2(fresh.errorString().contains(QLatin1String("Permission denied")),
             qPrintable(fresh.errorString()));
}

QTEST_MAIN(tst_CImageFileWriter)
#include "tst_cimagefilewriter.moc"

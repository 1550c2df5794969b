// The canvas's pictures in files: what opening refuses, and what a failed or
// interrupted save leaves of the file it was to replace.

#include "canvasfixture.h"
#include "closedfolder.h"
#include "cscreen.h"
#include "damagedpng.h"
#include "fullfolder.h"
#include "objects/cvectorsizableimage.h"
#include "testsettings.h"

#include <cstdio>
#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <sys/stat.h>
#include <zlib.h>

using namespace canvas;

namespace {

QByteArray readAll(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// A 4K desktop: flat areas, gradients and a band of noise, so that both
// writers take a while over it; the same picture on every call.
QImage fourK()
{
    QImage image(3840, 2160, QImage::Format_RGB32);
    QRandomGenerator random(11);
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (x > 3000)
                row[x] = random.generate() | 0xff000000;
            else if (y < 500)
                row[x] = qRgb(x % 256, y % 256, 90);
            else
                row[x] = qRgb(236, 236, 236);
        }
    }
    return image;
}

// The child of interruptedSaveLeavesOldOrNewFile: saves the 4K picture to
// the file named, says "saving" just before and the milliseconds it took
// after.
int saveChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    CScreen screen(nullptr, false);
    screen.picture = QPixmap::fromImage(fourK());
    std::printf("saving\n");
    std::fflush(stdout);
    QElapsedTimer clock;
    clock.start();
    const bool saved = screen.SaveToFile(QString::fromLocal8Bit(argv[2]));
    std::printf("%lld\n", static_cast<long long>(clock.elapsed()));
    std::fflush(stdout);
    return saved ? 0 : 1;
}

} // namespace

class tst_CScreenFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void loadRefusesWhatIsNoPicture_data();
    void loadRefusesWhatIsNoPicture();
    void objectPictureThatIsNoFile_data();
    void objectPictureThatIsNoFile();
    void profileAndTextSurviveLoadAndSave_data();
    void profileAndTextSurviveLoadAndSave();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void savesOverFileInClosedFolder_data();
    void savesOverFileInClosedFolder();
    void saveRefusesSpecialFiles_data();
    void saveRefusesSpecialFiles();
    void interruptedSaveLeavesOldOrNewFile_data();
    void interruptedSaveLeavesOldOrNewFile();

private:
    QTemporaryDir dir;
};

void tst_CScreenFiles::initTestCase()
{
    QVERIFY(TestSettings::isolated());
    QVERIFY(dir.isValid());
}

void tst_CScreenFiles::init()
{
    TestSettings::clear();
}

void tst_CScreenFiles::loadRefusesWhatIsNoPicture_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("garbage") << "garbage"
                             << "Unsupported image format";
    QTest::newRow("empty") << "empty"
                           << "Unsupported image format";
    // Cut inside its image data, which the file then claims more of than
    // it holds.
    QTest::newRow("truncated")
        << "truncated"
        << "The PNG file is damaged: its IDAT chunk claims \\d+ bytes, but only \\d+ follow it\\.";
    // A decoder believing the claim would allocate and wait for 2 GiB.
    QTest::newRow("chunk past the end")
        << "chunk past the end"
        << QStringLiteral("The PNG file is damaged: its tEXt chunk claims 2147483647 bytes, but "
                          "only %1 follow it\\.")
               .arg(DamagedPng::bytesAfterClaim);
    QTest::newRow("too large") << "too large"
                               << "Unable to read image data";
    QTest::newRow("missing") << "missing"
                             << "File not found";
    // Reading either would wait for good.
    QTest::newRow("pipe") << "pipe"
                          << "Not a regular file";
    QTest::newRow("folder") << "folder"
                            << "Not a regular file";
}

void tst_CScreenFiles::loadRefusesWhatIsNoPicture()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("picture.png"));
    const QByteArray png = encoded(gradient(200, 150).toImage(), "png");
    if (kind == QLatin1String("garbage")) {
        QVERIFY(writeAll(name, "this is not a picture"));
    } else if (kind == QLatin1String("empty")) {
        QVERIFY(writeAll(name, QByteArray()));
    } else if (kind == QLatin1String("truncated")) {
        QVERIFY(writeAll(name, png.left(png.size() / 2)));
    } else if (kind == QLatin1String("too large")) {
        // A valid header claiming 100000 x 100000 pixels.
        QByteArray large = png;
        qToBigEndian<quint32>(100000, large.data() + 16);
        qToBigEndian<quint32>(100000, large.data() + 20);
        qToBigEndian<quint32>(
            quint32(crc32(0, reinterpret_cast<const Bytef *>(large.constData()) + 12, 17)),
            large.data() + 29);
        QVERIFY(writeAll(name, large));
    } else if (kind == QLatin1String("chunk past the end")) {
        QVERIFY(DamagedPng::write(name));
    } else if (kind == QLatin1String("pipe")) {
        QCOMPARE(mkfifo(QFile::encodeName(name).constData(), 0600), 0);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("picture.png")));
    }

    CScreen screen(nullptr, false);
    screen.NewImage(30, 20);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!screen.LoadFromFile(name));
    QVERIFY(clock.elapsed() < 5000);
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(reason))
                 .match(screen.loadErrorString())
                 .hasMatch(),
             qPrintable(screen.loadErrorString()));
    QCOMPARE(screen.picture.size(), QSize(30, 20));

    // A good picture after it loads as ever, and clears the reason.
    const QString good = folder.filePath(QStringLiteral("good.png"));
    QVERIFY(writeAll(good, png));
    QVERIFY(screen.LoadFromFile(good));
    QVERIFY(screen.loadErrorString().isEmpty());
    QCOMPARE(screen.picture.size(), QSize(200, 150));
}

void tst_CScreenFiles::objectPictureThatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("watermark");
    QTest::addColumn<QString>("reason");
    const QString damaged = QStringLiteral("its tEXt chunk claims 2147483647 bytes");
    QTest::newRow("watermark, pipe") << "pipe" << true << "Not a regular file";
    QTest::newRow("watermark, folder") << "folder" << true << "Not a regular file";
    QTest::newRow("watermark, chunk past the end") << "chunk past the end" << true << damaged;
    QTest::newRow("added picture, pipe") << "pipe" << false << "Not a regular file";
    QTest::newRow("added picture, folder") << "folder" << false << "Not a regular file";
    QTest::newRow("added picture, chunk past the end") << "chunk past the end" << false << damaged;
}

// The watermark's picture is read as every canvas is built, an added
// picture as it is chosen: one they cannot read is left out, and neither
// waits on the file.
void tst_CScreenFiles::objectPictureThatIsNoFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, watermark);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("mark.png"));
    if (kind == QLatin1String("pipe"))
        QCOMPARE(mkfifo(QFile::encodeName(name).constData(), 0600), 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("mark.png")));
    else
        QVERIFY(DamagedPng::write(name));
    if (watermark) {
        QScopedPointer<QSettings> settings(TestSettings::open());
        settings->setValue(QStringLiteral("UseWatermark"), true);
        settings->setValue(QStringLiteral("WatermarkType"), 1);
        settings->setValue(QStringLiteral("WatermarkPictureFile"), name);
    }
    QElapsedTimer clock;
    clock.start();
    if (!watermark) {
        const CVectorSizableImage image(QPointF(5, 5), name);
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(image.picture.isNull());
        QVERIFY2(image.loadError.contains(reason), qPrintable(image.loadError));
        return;
    }
    CScreen screen(nullptr, false);
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(screen.objects.size(), 1);
    screen.picture = gradient(60, 40);
    const QString saved = folder.filePath(QStringLiteral("saved.png"));
    QVERIFY(screen.SaveToFile(saved));
    QCOMPARE(QImage(saved).convertToFormat(QImage::Format_ARGB32), argb(screen.picture));
}

void tst_CScreenFiles::profileAndTextSurviveLoadAndSave_data()
{
    QTest::addColumn<bool>("drawnOn");
    QTest::newRow("picture alone") << false;
    QTest::newRow("drawn on") << true;
}

// A picture in another colour space would shift colour once saved without
// its profile.
void tst_CScreenFiles::profileAndTextSurviveLoadAndSave()
{
    QFETCH(bool, drawnOn);
    QImage source = gradient(160, 120).toImage().convertToFormat(QImage::Format_RGB32);
    source.setColorSpace(QColorSpace::AdobeRgb);
    source.setText(QStringLiteral("Title"), QStringLiteral("Quarterly figures"));
    source.setText(QStringLiteral("Comment"), QString(80, QLatin1Char('c')));
    const QString opened = dir.filePath(QStringLiteral("adobe.png"));
    QVERIFY(source.save(opened));

    CScreen screen(nullptr, false);
    QVERIFY(screen.LoadFromFile(opened));
    QImage expected = source;
    QStringList log;
    if (drawnOn) {
        auto *mark = new FakeObject(QStringLiteral("mark"), &log);
        mark->area = QRect(10, 10, 30, 20);
        mark->color = Qt::red;
        screen.objects << mark;
        // A document canvas shows its picture one pixel in, inside its frame.
        QPainter(&expected).fillRect(mark->area.translated(-1, -1), Qt::red);
    }
    const QString saved = dir.filePath(QStringLiteral("saved.png"));
    QVERIFY2(screen.SaveToFile(saved), qPrintable(screen.saveErrorString()));

    const QImage back(saved);
    QCOMPARE(back.colorSpace(), QColorSpace(QColorSpace::AdobeRgb));
    QCOMPARE(back.textKeys(), source.textKeys());
    for (const QString &key : source.textKeys())
        QCOMPARE(back.text(key), source.text(key));
    QCOMPARE(back.convertToFormat(QImage::Format_ARGB32),
             expected.convertToFormat(QImage::Format_ARGB32));
}

void tst_CScreenFiles::failedSaveKeepsOldFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("room");
    QTest::newRow("png, no room") << "shot.png" << qint64(0);
    QTest::newRow("png, room for part of it") << "shot.png" << qint64(100 * 1024);
    QTest::newRow("jpeg, no room") << "shot.jpg" << qint64(0);
    QTest::newRow("jpeg, room for part of it") << "shot.jpg" << qint64(100 * 1024);
}

void tst_CScreenFiles::failedSaveKeepsOldFile()
{
    QFETCH(QString, name);
    QFETCH(qint64, room);
    FullFolder full;
    QVERIFY(full.isValid());
    qInfo() << (full.onTmpfs() ? "on a full tmpfs" : "under a file size limit");
    const QString target = full.filePath(name);
    CScreen screen(nullptr, false);
    screen.picture = gradient(40, 30);
    QVERIFY(screen.SaveToFile(target));
    const QByteArray before = readAll(target);
    QVERIFY(!before.isEmpty());
    QVERIFY(full.fill(room));

    QImage noise(800, 800, QImage::Format_RGB32);
    QRandomGenerator random(5);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate() | 0xff000000);
    screen.picture = QPixmap::fromImage(noise);
    QVERIFY(!screen.SaveToFile(target));
    // The system's own reason, not a guess made afterwards.
    QVERIFY2(screen.saveErrorString().contains(full.failure()),
             qPrintable(screen.saveErrorString()));
    QCOMPARE(readAll(target), before);
    QCOMPARE(QDir(full.path()).entryList(QDir::Files), QStringList{name});
}

void tst_CScreenFiles::savesOverFileInClosedFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("png") << "shot.png";
    QTest::newRow("jpeg") << "shot.jpg";
}

// No temporary file can be made beside it, so the file the user may write
// is written in place.
void tst_CScreenFiles::savesOverFileInClosedFolder()
{
    QFETCH(QString, name);
    ClosedFolder folder;
    QVERIFY(folder.isValid());
    QVERIFY(folder.closeWith(name, "old"));
    const QString target = folder.filePath(name);
    CScreen screen(nullptr, false);
    screen.picture = gradient(40, 30);
    QVERIFY2(screen.SaveToFile(target), qPrintable(screen.saveErrorString()));
    const QImage back(target);
    QCOMPARE(back.size(), QSize(40, 30));
    if (name.endsWith(QLatin1String(".png")))
        QCOMPARE(back.convertToFormat(QImage::Format_ARGB32), canvas::argb(gradient(40, 30)));
    QCOMPARE(QDir(QFileInfo(target).path()).entryList(QDir::Files), QStringList{name});
    // A new file there is still refused, with the system's reason.
    QVERIFY(!screen.SaveToFile(folder.filePath(QStringLiteral("new.png"))));
    QVERIFY2(screen.saveErrorString().contains(QLatin1String("Permission denied")),
             qPrintable(screen.saveErrorString()));
}

void tst_CScreenFiles::saveRefusesSpecialFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("png") << "pipe.png";
    QTest::newRow("jpeg") << "pipe.jpg";
}

// Written beside and renamed over it, a pipe would become a plain file;
// opened directly, it would wait for a reader for good.
void tst_CScreenFiles::saveRefusesSpecialFiles()
{
    QFETCH(QString, name);
    QTemporaryDir folder;
    const QString pipe = folder.filePath(name);
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    CScreen screen(nullptr, false);
    screen.picture = gradient(40, 30);
    QVERIFY(!screen.SaveToFile(pipe));
    QVERIFY2(screen.saveErrorString().contains(QLatin1String("not a regular file")),
             qPrintable(screen.saveErrorString()));
    struct stat status;
    QCOMPARE(stat(QFile::encodeName(pipe).constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::System), QStringList{name});
}

void tst_CScreenFiles::interruptedSaveLeavesOldOrNewFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("png") << "shot.png";
    QTest::newRow("jpeg") << "shot.jpg";
}

void tst_CScreenFiles::interruptedSaveLeavesOldOrNewFile()
{
    QFETCH(QString, name);
    QTemporaryDir folder;
    const QString target = folder.filePath(name);
    const QByteArray old =
        encoded(gradient(64, 48).toImage(), name.endsWith(".png") ? "png" : "jpg");
    QVERIFY(writeAll(target, old));

    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QStringLiteral("--save-child"), target});
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);

    // One save to the end: the complete new file, and how long a save takes.
    child.start();
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
    QCOMPARE(lines.value(0), QByteArray("saving"));
    const int saveMs = qMax(1, lines.value(1).toInt());
    const QByteArray complete = readAll(target);
    QVERIFY(complete != old);
    QVERIFY(!QImage::fromData(complete).isNull());

    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    int oldKept = 0, newWritten = 0;
    for (int i = 0; i < 20; ++i) {
        QVERIFY(writeAll(target, old));
        child.start();
        QVERIFY(child.waitForStarted());
        while (!child.canReadLine())
            QVERIFY2(child.waitForReadyRead(30000), "the child never began to save");
        QCOMPARE(child.readLine(), QByteArray("saving\n"));
        QTest::qSleep(int(random.bounded(quint32(saveMs + saveMs / 10 + 1))));
        child.kill();
        QVERIFY(child.waitForFinished(30000));

        const QByteArray left = readAll(target);
        QVERIFY2(left == old || left == complete,
                 qPrintable(QStringLiteral("seed %1, round %2: %3 bytes left")
                                .arg(seed)
                                .arg(i)
                                .arg(left.size())));
        ++(left == old ? oldKept : newWritten);
        // A killed save may leave its temporary file; that is all it leaves.
        const QStringList files = QDir(folder.path()).entryList(QDir::Files);
        for (const QString &file : files)
            if (file != name)
                QVERIFY(QFile::remove(folder.filePath(file)));
    }
    qInfo("save of %d ms, seed %u: old file kept %d times, new file complete %d times", saveMs,
          seed, oldKept, newWritten);
}

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--save-child") == 0)
        return saveChild(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    tst_CScreenFiles test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cscreenfiles.moc"

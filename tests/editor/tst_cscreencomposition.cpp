#include "canvasfixture.h"
#include "cmytoolbar.h"
#include "cscreen.h"
#include "ctoolaction.h"
#include "modaldriver.h"
#include "testsettings.h"
#include "upload/cuploader.h"

#include <memory>
#include <QActionGroup>
#include <QBuffer>
#include <QFileDialog>
#include <QImageWriter>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using namespace canvas;

namespace {

QByteArray readAll(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QImage savedImage(CScreen *screen, const QString &fileName)
{
    if (!screen->SaveToFile(fileName))
        return QImage();
    return QImage(fileName).convertToFormat(QImage::Format_ARGB32);
}

// The save quality for the canvases made next; an invalid value leaves it unset.
void storeQuality(const QVariant &quality)
{
    if (!quality.isValid())
        return;
    std::unique_ptr<QSettings> s(TestSettings::open());
    s->setValue("OutputPixmapQuality", quality);
    s->sync();
}

// Types a path into a file dialog's name field, which also takes folders
// that do not exist, and accepts.
ModalDriver::Answer typePath(const QString &path)
{
    return [path](QWidget *w) {
        auto *fd = qobject_cast<QFileDialog *>(w);
        if (!fd)
            return;
        fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
        static_cast<QDialog *>(fd)->accept();
    };
}

} // namespace

class tst_CScreenComposition : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void composedPictureIgnoresTheFrame_data();
    void composedPictureIgnoresTheFrame();

    void crop_data();
    void crop();
    void emptyCropChangesNothing_data();
    void emptyCropChangesNothing();

    void blurSourceShowsFrameAndObjectsBelow();
    void blurSourceAfterCropShowsTheCanvas();
    void partialBlurRefresh();

    void saveFormatFollowsTheName_data();
    void saveFormatFollowsTheName();
    void saveQuality_data();
    void saveQuality();
    void pngSaveIsCompressedAndExact_data();
    void pngSaveIsCompressedAndExact();
    void unwritableFileIsReported();
    void saveCommand();
    void failedSaveWarnsAndKeepsTheEditor();

    void upload_data();
    void upload();

private:
    QTemporaryDir dir;
};

void tst_CScreenComposition::initTestCase()
{
    QVERIFY(TestSettings::isolated());
    QVERIFY(dir.isValid());
    qRegisterMetaType<DrawTools>("DrawTools");
}

void tst_CScreenComposition::init()
{
    TestSettings::clear();
}

void tst_CScreenComposition::composedPictureIgnoresTheFrame_data()
{
    QTest::addColumn<bool>("single");
    QTest::newRow("single editor") << true;
    QTest::newRow("document") << false;
}

void tst_CScreenComposition::composedPictureIgnoresTheFrame()
{
    QFETCH(bool, single);
    const QPixmap source = gradient(80, 60);
    const QString file = dir.filePath("source.png");
    QVERIFY(source.save(file));

    QStringList log;
    CScreen screen(nullptr, single);
    QVERIFY(screen.LoadFromFile(file));
    auto *mark = new FakeObject("mark", &log, dtWatermark);
    mark->area = QRect(10, 10, 20, 20);
    mark->color = Qt::green;
    auto *above = new FakeObject("above", &log);
    above->area = QRect(10, 10, 20, 20);
    above->color = Qt::blue;
    auto *dot = new FakeObject("dot", &log);
    dot->area = QRect(40, 30, 3, 3);
    dot->color = Qt::red;
    screen.objects << mark << above << dot;

    // On screen the watermark lies on top; in the file it is at the bottom.
    const QImage view = shot(&screen);
    QCOMPARE(view.pixel(20, 20), QColor(Qt::green).rgb());

    // Objects land on the picture pixels they cover on screen: a document
    // shows its picture one pixel right and down, inside the frame. The
    // watermark, anchored on the picture's own corners, stays where it was.
    const QPoint offset = single ? QPoint(0, 0) : QPoint(1, 1);
    QImage expected = argb(source);
    {
        QPainter p(&expected);
        p.fillRect(QRect(10, 10, 20, 20), Qt::green);
        p.fillRect(QRect(10, 10, 20, 20).translated(-offset), Qt::blue);
        p.fillRect(QRect(40, 30, 3, 3).translated(-offset), Qt::red);
    }
    QCOMPARE(savedImage(&screen, dir.filePath("composed.png")), expected);
    QCOMPARE(view.copy(QRect(35, 25, 15, 15)),
             expected.copy(QRect(35, 25, 15, 15).translated(-offset)));
}

void tst_CScreenComposition::crop_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("cut");
    QTest::addColumn<QSize>("canvas");

    // A document's frame cuts the pixels it shows: its picture lies one
    // pixel right and down, inside the frame.
    QTest::newRow("inside, single")
        << true << QPoint(10, 20) << QPoint(50, 60) << QRect(10, 20, 40, 40) << QSize(40, 40);
    QTest::newRow("inside, document")
        << false << QPoint(10, 20) << QPoint(50, 60) << QRect(9, 19, 40, 40) << QSize(40, 40);
    // The canvas takes the frame's full size; the picture only the part inside.
    QTest::newRow("partly outside, single")
        << true << QPoint(70, 50) << QPoint(130, 100) << QRect(70, 50, 30, 30) << QSize(60, 50);
    QTest::newRow("partly outside, document")
        << false << QPoint(70, 50) << QPoint(130, 100) << QRect(69, 49, 31, 31) << QSize(60, 50);
}

void tst_CScreenComposition::crop()
{
    QFETCH(bool, single);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, cut);
    QFETCH(QSize, canvas);

    const QPixmap source = gradient(100, 80);
    const QString file = dir.filePath("crop.png");
    QVERIFY(source.save(file));
    QStringList log;
    CScreen screen(nullptr, single);
    QVERIFY(screen.LoadFromFile(file));
    auto *object = new FakeObject("object", &log);
    screen.objects.append(object);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));

    const QPoint anchorOnScreen = screen.mapToGlobal(from);
    screen.ApplyTool(dtCrop);
    drag(&screen, from, to);

    QCOMPARE(argb(screen.picture), argb(source).copy(cut));
    QTRY_COMPARE(screen.size(), canvas);
    QCOMPARE(screen.minimumSize(), canvas);
    QCOMPARE(screen.objects, QList<CVectorObject *>({object}));
    QCOMPARE(object->moves.size(), 1);
    QCOMPARE(object->moves.first().delta, -cut.topLeft());
    const QSizeF frame(to.x() - from.x(), to.y() - from.y());
    QCOMPARE(object->moves.first().area,
             QRectF(QPointF(cut.topLeft()), frame.boundedTo(QSizeF(100, 80))));
    if (single)
        QTRY_COMPARE(screen.mapToGlobal(QPoint(0, 0)), anchorOnScreen);
}

void tst_CScreenComposition::emptyCropChangesNothing_data()
{
    QTest::addColumn<QPoint>("to");
    QTest::newRow("click") << QPoint(30, 30);
    QTest::newRow("no height") << QPoint(70, 30);
    QTest::newRow("no width") << QPoint(30, 60);
}

void tst_CScreenComposition::emptyCropChangesNothing()
{
    QFETCH(QPoint, to);
    const QPixmap source = gradient(100, 80);
    const QString file = dir.filePath("nocrop.png");
    QVERIFY(source.save(file));
    QStringList log;
    CScreen screen(nullptr, true);
    QVERIFY(screen.LoadFromFile(file));
    auto *object = new FakeObject("object", &log);
    screen.objects.append(object);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    const QPoint position = screen.pos();

    screen.ApplyTool(dtCrop);
    QTest::mousePress(&screen, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QPointer<CVectorObject> cropObject = screen.objects.last();
    if (to != QPoint(30, 30))
        QTest::mouseMove(&screen, to);
    QTest::mouseRelease(&screen, Qt::LeftButton, Qt::NoModifier, to);

    QCOMPARE(screen.objects, QList<CVectorObject *>({object}));
    QTRY_VERIFY(cropObject.isNull());
    QCOMPARE(argb(screen.picture), argb(source));
    QVERIFY(object->moves.isEmpty());
    QCOMPARE(screen.size(), QSize(102, 82));
    QCOMPARE(screen.minimumSize(), QSize(102, 82));
    QCOMPARE(screen.pos(), position);
}

void tst_CScreenComposition::blurSourceShowsFrameAndObjectsBelow()
{
    QStringList log;
    CScreen screen(nullptr, false);
    screen.NewImage(60, 40);
    auto *mark = new FakeObject("mark", &log, dtWatermark);
    auto *below = new FakeObject("below", &log);
    below->area = QRect(5, 5, 10, 10);
    auto *blur = new FakeObject("blur", &log, dtBlur);
    auto *above = new FakeObject("above", &log);
    above->area = QRect(20, 20, 5, 5);
    above->color = Qt::red;
    screen.objects << mark << below << blur << above;

    screen.UpdateBlurs();
    QCOMPARE(log.filter(":moveBy").size(), 1);
    QVERIFY(log.indexOf("mark:moveBy") < log.indexOf("blur:prepare"));
    QCOMPARE(mark->moves.first().area, QRectF(0, 0, 60, 40));
    QCOMPARE(blur->draws, 1);
    QCOMPARE(above->draws, 1);

    // In canvas coordinates: the frame's outer line, then the picture at
    // (1, 1) over the inner one, as the document shows them.
    const QImage src = blur->background;
    QCOMPARE(src.size(), QSize(61, 41));
    const QRgb gray = QColor(Qt::gray).rgb();
    const QRgb white = qRgb(255, 255, 255);
    QCOMPARE(src.pixel(30, 0), gray);
    QCOMPARE(src.pixel(0, 20), gray);
    QCOMPARE(src.pixel(30, 1), white);
    QCOMPARE(src.pixel(1, 20), white);
    QCOMPARE(src.pixel(10, 10), QColor(Qt::blue).rgb());
    QCOMPARE(src.pixel(22, 22), white); // drawn after the blur took its patch
    // With the canvas 2 larger, the right and bottom lines lie under the
    // picture's last column and row or beyond it.
    QCOMPARE(src.pixel(60, 20), white);
    QCOMPARE(src.pixel(30, 40), white);
}

void tst_CScreenComposition::blurSourceAfterCropShowsTheCanvas()
{
    QStringList log;
    CScreen screen(nullptr, false);
    screen.NewImage(60, 40);
    auto *blur = new FakeObject("blur", &log, dtBlur);
    screen.objects << blur;
    // The frame of the picture's first 30 x 20 pixels, shown at (1, 1).
    screen.slot_CVectorObject_Cropped(QRectF(1, 1, 30, 20));
    QCOMPARE(screen.size(), QSize(30, 20));

    // All four sides of the frame now cross the picture, which covers them
    // but for the outer line's top and left, as on the canvas.
    screen.UpdateBlurs();
    const QImage src = blur->background;
    QCOMPARE(src.size(), QSize(31, 21));
    const QRgb gray = QColor(Qt::gray).rgb(), white = qRgb(255, 255, 255);
    QCOMPARE(src.pixel(15, 0), gray);
    QCOMPARE(src.pixel(0, 10), gray);
    for (const QPoint &p : {QPoint(28, 10), QPoint(29, 10), QPoint(15, 18), QPoint(15, 19)})
        QCOMPARE(src.pixel(p), white);
}

void tst_CScreenComposition::partialBlurRefresh()
{
    QStringList log;
    CScreen screen(nullptr, false);
    screen.NewImage(60, 40);
    auto *mark = new FakeObject("mark", &log, dtWatermark);
    auto *below = new FakeObject("below", &log);
    below->area = QRect(5, 5, 10, 10);
    auto *blur = new FakeObject("blur", &log, dtBlur);
    auto *above = new FakeObject("above", &log);
    screen.objects << mark << below << blur << above;
    connect(blur, &CVectorObject::Blured, &screen, &CScreen::slot_CVectorObject_Blured);

    emit blur->Blured(QRectF());
    QCOMPARE(log, QStringList({"blur:prepare"}));
    QCOMPARE(mark->draws, 1);
    QCOMPARE(blur->draws, 1);
    QCOMPARE(above->draws, 0);
    // The same canvas below as the full refresh shows.
    const QImage src = blur->background;
    QCOMPARE(src.pixel(0, 20), QColor(Qt::gray).rgb());
    QCOMPARE(src.pixel(1, 20), qRgb(255, 255, 255));
    QCOMPARE(src.pixel(10, 10), QColor(Qt::blue).rgb());
}

void tst_CScreenComposition::saveFormatFollowsTheName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("magic");
    const QByteArray png("\x89PNG", 4), jpeg("\xFF\xD8\xFF", 3);
    QTest::newRow("upper case") << "shot.PNG" << png;
    QTest::newRow("png before another extension") << "shot.png.jpg" << jpeg;
    QTest::newRow("mixed case inside") << "shot.Png.backup" << png;
    QTest::newRow("jpg") << "shot.jpg" << jpeg;
    QTest::newRow("no extension") << "shot" << jpeg;
}

void tst_CScreenComposition::saveFormatFollowsTheName()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, magic);
    CScreen screen(nullptr, false);
    screen.NewImage(30, 20);
    const QString file = dir.filePath(name);
    QVERIFY(screen.SaveToFile(file));
    QVERIFY(readAll(file).startsWith(magic));
    std::unique_ptr<QSettings> s(TestSettings::open());
    QCOMPARE(s->value("LastSaveDirectory").toString(), QFileInfo(file).absolutePath());
}

void tst_CScreenComposition::saveQuality_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("quality");
    // The settings dialog's default and range, whatever is stored.
    QTest::newRow("absent") << QVariant() << 90;
    QTest::newRow("low") << QVariant(10) << 10;
    QTest::newRow("high") << QVariant(90) << 90;
    QTest::newRow("not a number") << QVariant("fine") << 90;
    QTest::newRow("above the range") << QVariant(100) << 90;
    QTest::newRow("below the range") << QVariant(0) << 90;
}

void tst_CScreenComposition::saveQuality()
{
    QFETCH(QVariant, stored);
    QFETCH(int, quality);
    storeQuality(stored);
    CScreen screen(nullptr, false);
    screen.picture = gradient(64, 48);
    const QString file = dir.filePath("quality.jpg");
    QVERIFY(screen.SaveToFile(file));

    QByteArray expected;
    QBuffer buffer(&expected);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(quality);
    QVERIFY(writer.write(screen.picture.toImage()));
    QCOMPARE(readAll(file), expected);
}

void tst_CScreenComposition::pngSaveIsCompressedAndExact_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<bool>("translucent");
    QTest::newRow("quality absent, bare picture") << QVariant() << false << false;
    QTest::newRow("quality 90, marked") << QVariant(90) << true << false;
    QTest::newRow("quality 100, translucent and marked") << QVariant(100) << true << true;
}

void tst_CScreenComposition::pngSaveIsCompressedAndExact()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, marked);
    QFETCH(bool, translucent);
    storeQuality(stored);
    CScreen screen(nullptr, false);
    QImage source = argb(gradient(240, 180));
    if (translucent)
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                source.setPixel(x, y, (source.pixel(x, y) & 0xffffff) | uint(x % 256) << 24);
    // A pasted picture with alpha is held premultiplied.
    screen.picture = QPixmap::fromImage(source);
    QImage expected = argb(screen.picture);
    QStringList log;
    if (marked) {
        auto *mark = new FakeObject("mark", &log);
        mark->area = QRect(30, 40, 50, 20);
        mark->color = Qt::red;
        screen.objects << mark;
        QPainter p(&expected);
        // Where the document shows it, inside its frame.
        p.fillRect(mark->area.translated(-1, -1), Qt::red);
    }

    const QString file = dir.filePath("exact.png");
    QVERIFY(screen.SaveToFile(file));
    QCOMPARE(QImage(file).convertToFormat(QImage::Format_ARGB32), expected);
    // Never stored raw, whatever the quality.
    const qint64 raw = qint64(source.width()) * source.height() * (translucent ? 4 : 3);
    QVERIFY2(QFileInfo(file).size() < raw / 4, qPrintable(QString::number(QFileInfo(file).size())));
}

void tst_CScreenComposition::unwritableFileIsReported()
{
    CScreen screen(nullptr, false);
    const QString missing = dir.filePath("no-such-folder");
    QVERIFY(!screen.SaveToFile(missing + "/shot.png"));
    QVERIFY(!QFile::exists(missing + "/shot.png"));
    // Only a folder a save went to is proposed again.
    std::unique_ptr<QSettings> s(TestSettings::open());
    QVERIFY(!s->contains("LastSaveDirectory"));
}

void tst_CScreenComposition::saveCommand()
{
    {
        // The document leaves saving to its main window.
        CScreen document(nullptr, false);
        ModalDriver none(ModalDriver::reject(), 200);
        document.ApplyTool(dtSave);
        QTest::qWait(250);
        QVERIFY(!none.seen());
    }
    std::unique_ptr<QSettings> s(TestSettings::open());
    s->setValue("LastSaveDirectory", dir.path());
    s->sync();

    CScreen screen(nullptr, true);
    screen.NewImage(40, 30);
    screen.show();
    screen.ApplyTool(dtEllipse);
    const QString target = dir.filePath("saved.png");
    QString proposed;
    ModalDriver driver([&](QWidget *w) {
        auto *fd = qobject_cast<QFileDialog *>(w);
        QVERIFY(fd);
        proposed = fd->selectedFiles().value(0);
        typePath(target)(w);
    });
    screen.ApplyTool(dtSave);
    QVERIFY(driver.seen());
    QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(QDir(dir.path()).absolutePath()) +
                                "/screenshot_\\d{4}_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d\\.png$")
                 .match(proposed)
                 .hasMatch(),
             qPrintable(proposed));
    QVERIFY(readAll(target).startsWith("\x89PNG"));
    // The bar is reset, whatever the outcome.
    QCOMPARE(screen.currentTool, dtNone);
}

void tst_CScreenComposition::failedSaveWarnsAndKeepsTheEditor()
{
    QStringList log;
    auto *screen = new CScreen(nullptr, true);
    QPointer<CScreen> guard(screen);
    screen->NewImage(40, 30);
    auto *object = new FakeObject("object", &log);
    screen->objects.append(object);
    screen->show();

    const QString target = dir.filePath("no-such-folder/shot.png");
    std::unique_ptr<ModalDriver> warning;
    QString message;
    ModalDriver driver([&](QWidget *w) {
        typePath(target)(w);
        warning = std::make_unique<ModalDriver>([&](QWidget *box) {
            if (auto *m = qobject_cast<QMessageBox *>(box))
                message = m->text();
            ModalDriver::accept()(box);
        });
    });
    screen->ApplyTool(dtSave);
    QVERIFY(driver.seen());
    QVERIFY(warning && warning->seen());
    QCOMPARE(warning->dialogClass(), QStringLiteral("QMessageBox"));
    QVERIFY2(message.contains(target), qPrintable(message));
    QImageWriter probe(target, "PNG");
    QVERIFY(!probe.write(QImage(1, 1, QImage::Format_ARGB32)));
    QVERIFY2(message.contains(probe.errorString()), qPrintable(message));

    QTest::qWait(20);
    QVERIFY(!guard.isNull());
    QVERIFY(screen->isVisible());
    QCOMPARE(screen->objects, QList<CVectorObject *>({object}));
    QVERIFY(!log.contains("object:deleted"));
    delete screen;
}

void tst_CScreenComposition::upload_data()
{
    QTest::addColumn<bool>("single");
    QTest::newRow("single editor") << true;
    QTest::newRow("document") << false;
}

void tst_CScreenComposition::upload()
{
    QFETCH(bool, single);
    // A local host that takes the request and never answers, so that the
    // only report is the one this test sends.
    QTcpServer silentHost;
    QVERIFY(silentHost.listen(QHostAddress::LocalHost));
    qputenv("QUORVANE_UPLOAD_HOST", "127.0.0.1:" + QByteArray::number(silentHost.serverPort()));

    auto *screen = new CScreen(nullptr, single);
    QPointer<CScreen> guard(screen);
    screen->NewImage(40, 30);
    screen->show();
    QSignalSpy tray(screen, &CScreen::ShowMessageInTray);

    screen->slot_StartUpload();
    QCOMPARE(tray.size(), 1);
    QCOMPARE(tray.at(0).at(0).toString(), QStringLiteral("Uploading\nPlease wait..."));
    QCOMPARE(tray.at(0).at(1).toBool(), false);

    CToolAction *uploadAction = nullptr;
    if (single) {
        for (QAction *a : screen->toolBar->toolGroup->actions())
            if (auto *t = qobject_cast<CToolAction *>(a); t && t->type == dtUpload)
                uploadAction = t;
        QVERIFY(uploadAction);
        uploadAction->setEnabled(false);
    }
    // The final report, an error text included, is passed on with the flag set.
    emit screen->uploader->LinkReceived(QStringLiteral("Error:Connection refused"));
    QCOMPARE(tray.size(), 2);
    QCOMPARE(tray.at(1).at(0).toString(), QStringLiteral("Error:Connection refused"));
    QCOMPARE(tray.at(1).at(1).toBool(), true);
    if (single)
        QVERIFY(uploadAction->isEnabled());
    // An error leaves the editor open, to try again.
    QTest::qWait(20);
    QVERIFY(!guard.isNull());
    QVERIFY(screen->isVisible());
    if (!single) {
        delete screen;
        return;
    }
    // Only a link report closes it.
    uploadAction->setEnabled(false);
    const QString link = QStringLiteral("Link to your screenshot:\nhttp://host/a.png");
    emit screen->uploader->LinkReceived(link);
    QCOMPARE(tray.size(), 3);
    QCOMPARE(tray.at(2).at(0).toString(), link);
    QCOMPARE(tray.at(2).at(1).toBool(), true);
    QVERIFY(uploadAction->isEnabled());
    QVERIFY(!guard.isNull()); // closed, deleted later
    QTRY_VERIFY(guard.isNull());
}

QTEST_MAIN(tst_CScreenComposition)
#include "tst_cscreencomposition.moc"

#include "canvasfixture.h"
#include "cscreen.h"
#include "objects/cvectorobject.h"
#include "testsettings.h"
#include "upload/cuploader.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Answers one upload on 127.0.0.1 once the whole request has arrived.
class UploadPeer : public QTcpServer
{
public:
    explicit UploadPeer(const QByteArray &status)
    {
        const QByteArray body = "page\\rforum\\rblog\\rshort\\rfile";
        answer = "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                request += socket->readAll();
                const qsizetype head = request.indexOf("\r\n\r\n");
                if (head < 0)
                    return;
                const QRegularExpressionMatch length =
                    QRegularExpression(QStringLiteral("Content-Length: (\\d+)"),
                                       QRegularExpression::CaseInsensitiveOption)
                        .match(QString::fromLatin1(request.left(head)));
                if (request.size() - head - 4 < length.captured(1).toLongLong())
                    return;
                socket->write(answer);
                socket->disconnectFromHost();
            });
        });
        listen(QHostAddress::LocalHost);
    }
    QByteArray answer;
    QByteArray request;
};

// On the left edge of the rectangle drawn from (20, 20) to (80, 60).
const QPoint onRectangle(20, 40);

} // namespace

// Whether a canvas holds drawing not saved or uploaded since it changed:
// what counts as a change, and what keeps the drawing.
class tst_CScreenModified : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void steps_data();
    void steps();
};

void tst_CScreenModified::initTestCase()
{
    QVERIFY(TestSettings::isolated());
}

void tst_CScreenModified::init()
{
    TestSettings::clear();
}

void tst_CScreenModified::cleanup()
{
    qunsetenv("QUORVANE_UPLOAD_HOST");
}

void tst_CScreenModified::steps_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("modified");

    QTest::newRow("blank") << QStringList() << false;
    QTest::newRow("watermark alone") << QStringList{"watermark"} << false;
    QTest::newRow("file opened") << QStringList{"open"} << false;
    QTest::newRow("drawn") << QStringList{"draw"} << true;
    QTest::newRow("drawn, saved") << QStringList{"draw", "save"} << false;
    QTest::newRow("drawn, save failed") << QStringList{"draw", "fail save"} << true;
    QTest::newRow("saved, then selected") << QStringList{"draw", "save", "select"} << false;
    QTest::newRow("saved, then moved") << QStringList{"draw", "save", "move"} << true;
    QTest::newRow("saved, then deleted") << QStringList{"draw", "save", "select", "delete"} << true;
    QTest::newRow("nothing to delete") << QStringList{"draw", "save", "delete"} << false;
    QTest::newRow("cropped") << QStringList{"crop"} << true;
    QTest::newRow("crop tool clicked") << QStringList{"crop click"} << false;
    QTest::newRow("crop drag of zero size") << QStringList{"crop back"} << false;
    QTest::newRow("right-button drag") << QStringList{"right drag"} << false;
    QTest::newRow("right-button drag, watermark")
        << QStringList{"watermark", "right drag"} << false;
    QTest::newRow("crop drag of zero size, watermark")
        << QStringList{"watermark", "crop back"} << false;
    QTest::newRow("saved, clipboard without image")
        << QStringList{"draw", "save", "empty clipboard"} << false;
    QTest::newRow("saved, clipboard image under the drawing")
        << QStringList{"draw", "save", "clipboard"} << true;
    QTest::newRow("saved, new picture under the drawing")
        << QStringList{"draw", "save", "open"} << true;
    QTest::newRow("drawn, uploaded") << QStringList{"draw", "upload"} << false;
    QTest::newRow("drawn, upload failed") << QStringList{"draw", "upload fails"} << true;
    QTest::newRow("changed while uploading") << QStringList{"draw", "upload moving"} << true;
}

void tst_CScreenModified::steps()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, modified);
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("picture.png"));
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(picture));
    if (steps.contains(QStringLiteral("watermark"))) {
        QSettings s(QStringLiteral("Olvenmark Works"), QStringLiteral("Quorvane"));
        s.setValue(QStringLiteral("UseWatermark"), true);
        s.setValue(QStringLiteral("WatermarkText"), QStringLiteral("mine"));
    }
    std::unique_ptr<UploadPeer> peer;
    for (const QString &step : std::as_const(steps)) {
        if (step.startsWith(QLatin1String("upload"))) {
            peer = std::make_unique<UploadPeer>(
                step == QLatin1String("upload fails") ? "500 Internal Server Error" : "200 OK");
            qputenv("QUORVANE_UPLOAD_HOST", "127.0.0.1:" + QByteArray::number(peer->serverPort()));
        }
    }

    CScreen canvas(nullptr, false);
    canvas.NewImage(200, 150);
    canvas.show();
    QSignalSpy reports(&canvas, &CScreen::ShowMessageInTray);
    for (const QString &step : std::as_const(steps)) {
        if (step == QLatin1String("open")) {
            QVERIFY(canvas.LoadFromFile(picture));
        } else if (step == QLatin1String("draw")) {
            canvas.ApplyTool(dtRectangle);
            canvas::drag(&canvas, QPoint(20, 20), QPoint(80, 60));
            QCOMPARE(canvas.objects.size(), 1);
        } else if (step == QLatin1String("save")) {
            QVERIFY(canvas.SaveToFile(dir.filePath(QStringLiteral("saved.png"))));
        } else if (step == QLatin1String("fail save")) {
            QVERIFY(!canvas.SaveToFile(dir.filePath(QStringLiteral("missing/saved.png"))));
        } else if (step == QLatin1String("select")) {
            canvas::click(&canvas, onRectangle);
            QVERIFY(canvas.objects.first()->state != osIdle);
        } else if (step == QLatin1String("move")) {
            canvas::drag(&canvas, onRectangle, onRectangle + QPoint(15, 10));
        } else if (step == QLatin1String("delete")) {
            canvas.DeleteSelected();
        } else if (step == QLatin1String("crop")) {
            canvas.ApplyTool(dtCrop);
            canvas::drag(&canvas, QPoint(10, 10), QPoint(110, 90));
            QCOMPARE(canvas.picture.size(), QSize(100, 80));
        } else if (step == QLatin1String("crop back")) {
            canvas.ApplyTool(dtCrop);
            QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(30, 30));
            QTest::mouseMove(&canvas, QPoint(90, 70));
            QTest::mouseMove(&canvas, QPoint(30, 30));
            QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(30, 30));
            QCOMPARE(canvas.picture.size(), QSize(200, 150));
        } else if (step == QLatin1String("right drag")) {
            QTest::mousePress(&canvas, Qt::RightButton, {}, QPoint(30, 30));
            QTest::mouseMove(&canvas, QPoint(90, 70));
            QTest::mouseMove(&canvas, QPoint(120, 100));
            QTest::mouseRelease(&canvas, Qt::RightButton, {}, QPoint(120, 100));
        } else if (step == QLatin1String("empty clipboard")) {
            QGuiApplication::clipboard()->clear();
            canvas.PasteFromClipboard();
            QCOMPARE(canvas.picture.size(), QSize(200, 150));
        } else if (step == QLatin1String("clipboard")) {
            QGuiApplication::clipboard()->setImage(image);
            canvas.PasteFromClipboard();
            QCOMPARE(canvas.picture.size(), image.size());
        } else if (step == QLatin1String("crop click")) {
            canvas.ApplyTool(dtCrop);
            canvas::click(&canvas, QPoint(30, 30));
        } else if (step.startsWith(QLatin1String("upload"))) {
            canvas.slot_StartUpload();
            if (step == QLatin1String("upload moving")) {
                canvas::click(&canvas, onRectangle);
                canvas::drag(&canvas, onRectangle, onRectangle + QPoint(15, 10));
            }
            // The final report re-enables the upload button.
            QTRY_VERIFY_WITH_TIMEOUT(!reports.isEmpty() && reports.constLast().at(1).toBool(),
                                     10000);
            const bool failed =
                reports.constLast().at(0).toString().startsWith(QLatin1String("Error:"));
            QCOMPARE(failed, step == QLatin1String("upload fails"));
        }
    }
    QCOMPARE(canvas.isModified(), modified);
}

QTEST_MAIN(tst_CScreenModified)
#include "tst_cscreenmodified.moc"

#include "cuploader.h"
#include "testsettings.h"

#include <csignal>
#include <QBuffer>
#include <QClipboard>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/prctl.h>

class tst_ImageHost : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void roundTrip_data();
    void roundTrip();
    void refused_data();
    void refused();
    void oversized_data();
    void oversized();
    void storeFailure();
    void traversal();
    void version();

private:
    struct Fetched
    {
        int status = 0;
        QByteArray type;
        QByteArray location;
        QByteArray body;
    };
    Fetched fetch(const QString &url);
    Fetched post(const QString &path, const QByteArray &contentType, const QByteArray &body);
    // Sends raw bytes and returns everything the host answers until it closes.
    QByteArray exchange(const QByteArray &request);
    QString upload(int mode, const QString &pattern = QString());
    QStringList stored() const;
    static QPixmap picture();

    QTemporaryDir temp;
    QString dataFolder;
    QProcess host;
    QString base;
    quint16 port = 0;
    QNetworkAccessManager network;
};

void tst_ImageHost::initTestCase()
{
    QVERIFY(TestSettings::isolated());
    QVERIFY(temp.isValid());
    dataFolder = temp.filePath("data");

    const QString program =
        qEnvironmentVariable("QUORVANE_BUILD_DIR") + "/tools/imagehost/quorvane-imagehost";
    QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
    // A crashed test must not leave its host running.
    host.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    host.start(program, {"--port", "0", "--data", dataFolder});
    QVERIFY(host.waitForStarted(10000));
    while (!host.canReadLine())
        QVERIFY2(host.waitForReadyRead(10000), host.readAllStandardError().constData());
    const QString line = QString::fromLatin1(host.readLine()).trimmed();
    const QRegularExpressionMatch match =
        QRegularExpression("^Listening on (http://127\\.0\\.0\\.1:(\\d+))$").match(line);
    QVERIFY2(match.hasMatch(), qPrintable(line));
    base = match.captured(1);
    port = match.captured(2).toUShort();
    qputenv("QUORVANE_UPLOAD_HOST", QStringLiteral("127.0.0.1:%1").arg(port).toLatin1());
}

void tst_ImageHost::cleanupTestCase()
{
    host.terminate();
    if (!host.waitForFinished(5000))
        host.kill();
}

void tst_ImageHost::init()
{
    TestSettings::clear();
    CUploader::SetUrlOpener([](const QUrl &) {});
}

QPixmap tst_ImageHost::picture()
{
    QImage image(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 8 + y / 8) % 2 ? 255 : 0));
    return QPixmap::fromImage(image);
}

QStringList tst_ImageHost::stored() const
{
    QStringList names = QDir(dataFolder).entryList(QDir::Files);
    for (const QString &name : QDir(dataFolder + "/small").entryList(QDir::Files))
        names.append("small/" + name);
    return names;
}

tst_ImageHost::Fetched tst_ImageHost::fetch(const QString &url)
{
    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = network.get(request);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    finished.wait(10000);
    Fetched result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.type = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    result.location = reply->rawHeader("Location");
    result.body = reply->readAll();
    reply->deleteLater();
    return result;
}

tst_ImageHost::Fetched tst_ImageHost::post(const QString &path, const QByteArray &contentType,
                                           const QByteArray &body)
{
    QNetworkRequest request{QUrl(base + path)};
    if (!contentType.isEmpty())
        request.setRawHeader("Content-Type", contentType);
    QNetworkReply *reply = network.post(request, body);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    finished.wait(10000);
    Fetched result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    reply->deleteLater();
    return result;
}

QByteArray tst_ImageHost::exchange(const QByteArray &request)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return "not connected";
    socket.write(request);
    QByteArray answer;
    QElapsedTimer clock;
    clock.start();
    // Until the answer's declared body is complete, or the host closes.
    while (clock.elapsed() < 10000) {
        const qsizetype headEnd = answer.indexOf("\r\n\r\n");
        if (headEnd >= 0) {
            const QRegularExpressionMatch length =
                QRegularExpression("\r\nContent-Length: *(\\d+)",
                                   QRegularExpression::CaseInsensitiveOption)
                    .match(QString::fromLatin1(answer.left(headEnd)));
            if (length.hasMatch() && answer.size() >= headEnd + 4 + length.captured(1).toLongLong())
                break;
        }
        if (socket.state() != QAbstractSocket::ConnectedState)
            break;
        if (socket.waitForReadyRead(200))
            answer += socket.readAll();
    }
    return answer + socket.readAll();
}

QString tst_ImageHost::upload(int mode, const QString &pattern)
{
    QScopedPointer<QSettings> settings(TestSettings::open());
    settings->setValue("ClipboardContent", mode);
    settings->setValue("Template1", pattern);
    settings->sync();
    QGuiApplication::clipboard()->clear();
    CUploader uploader(nullptr);
    QSignalSpy reports(&uploader, &CUploader::LinkReceived);
    uploader.StartUpload(picture());
    if (!reports.wait(10000))
        return QStringLiteral("no report");
    const QString report = reports.constFirst().constFirst().toString();
    if (report.startsWith("Error:"))
        return report;
    return QGuiApplication::clipboard()->text();
}

void tst_ImageHost::roundTrip_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("png") << "png";
    QTest::newRow("jpeg") << "jpeg";
}

void tst_ImageHost::roundTrip()
{
    QFETCH(QString, format);
    {
        QScopedPointer<QSettings> settings(TestSettings::open());
        settings->setValue("OutputPixmapFormat", format);
    }
    const QString id = "[0-9a-z]{12}";
    const QString extension = format == "png" ? "png" : "jpg";
    const QString b = QRegularExpression::escape(base);

    // The template shows the file link and the thumbnail that the uploader
    // derives from it by its own rule.
    const QString links = upload(4, "[FILE] [THUMBNAIL]");
    const QRegularExpressionMatch files =
        QRegularExpression(QString("^(%1/(%2)\\.%3) (%1/small/\\2\\.%3)$").arg(b, id, extension))
            .match(links);
    QVERIFY2(files.hasMatch(), qPrintable(links));
    QVERIFY(stored().contains(files.captured(2) + '.' + extension));
    QVERIFY(stored().contains("small/" + files.captured(2) + '.' + extension));

    const Fetched file = fetch(files.captured(1));
    QCOMPARE(file.status, 200);
    QCOMPARE(file.type, format == "png" ? QByteArray("image/png") : QByteArray("image/jpeg"));
    const QImage image = QImage::fromData(file.body);
    QCOMPARE(image.size(), picture().size());
    if (format == "png")
        QCOMPARE(image.convertToFormat(QImage::Format_ARGB32),
                 picture().toImage().convertToFormat(QImage::Format_ARGB32));

    const Fetched thumbnail = fetch(files.captured(3));
    QCOMPARE(thumbnail.status, 200);
    const QImage small = QImage::fromData(thumbnail.body);
    QVERIFY(!small.isNull());
    QVERIFY(small.width() < image.width() && small.height() < image.height());
    QCOMPARE(small.width() * image.height(), small.height() * image.width());
    // However the host reads the upload, the thumbnail is the one Qt's
    // reader and writer make of it, to the byte.
    QByteArray expectedThumbnail;
    {
        QBuffer buffer(&expectedThumbnail);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                    .save(&buffer, format == "png" ? "png" : "jpeg"));
    }
    QCOMPARE(thumbnail.body, expectedThumbnail);

    // The page link, and the page shows the file.
    const QString page = upload(0);
    QVERIFY2(QRegularExpression(QString("^%1/v/%2$").arg(b, id)).match(page).hasMatch(),
             qPrintable(page));
    const Fetched shown = fetch(page);
    QCOMPARE(shown.status, 200);
    QVERIFY(shown.type.startsWith("text/html"));
    const QString pageId = page.section('/', -1);
    QVERIFY(shown.body.contains(QString("%1/%2.%3").arg(base, pageId, extension).toLatin1()));

    // The forum code and the blog snippet link the page around the thumbnail.
    const QString forum = upload(1);
    const QRegularExpressionMatch bb =
        QRegularExpression(
            QString("^\\[url=(%1/v/(%2))\\]\\[img\\](%1/small/\\2\\.%3)\\[/img\\]\\[/url\\]$")
                .arg(b, id, extension))
            .match(forum);
    QVERIFY2(bb.hasMatch(), qPrintable(forum));
    QCOMPARE(fetch(bb.captured(1)).status, 200);
    QCOMPARE(fetch(bb.captured(3)).status, 200);

    const QString blog = upload(3);
    const QRegularExpressionMatch html =
        QRegularExpression(
            QString("^<a href=\"(%1/v/(%2))\"><img src=\"(%1/small/\\2\\.%3)\"[^>]*></a>$")
                .arg(b, id, extension))
            .match(blog);
    QVERIFY2(html.hasMatch(), qPrintable(blog));
    QCOMPARE(fetch(html.captured(1)).status, 200);
    QCOMPARE(fetch(html.captured(3)).status, 200);

    // The short link redirects to its page.
    const QString shortLink = upload(2);
    QVERIFY2(QRegularExpression(QString("^%1/s/%2$").arg(b, id)).match(shortLink).hasMatch(),
             qPrintable(shortLink));
    const Fetched redirect = fetch(shortLink);
    QCOMPARE(redirect.status, 302);
    QCOMPARE(redirect.location,
             QString("%1/v/%2").arg(base, shortLink.section('/', -1)).toLatin1());
    QCOMPARE(fetch(QString::fromLatin1(redirect.location)).status, 200);
}

void tst_ImageHost::refused_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");

    auto form = [](const QByteArray &parts) {
        return "POST /upload_3_0.php HTTP/1.1\r\nHost: h\r\nContent-Type: multipart/form-data; "
               "boundary=B\r\nContent-Length: " +
               QByteArray::number(parts.size()) + "\r\nConnection: close\r\n\r\n" + parts;
    };
    const QByteArray text = "--B\r\nContent-Disposition: form-data; name=\"screenfile\"; "
                            "filename=\"x1\"\r\nContent-Type: image/png\r\n\r\nhello\r\n--B--";
    QByteArray bmp;
    {
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        picture().save(&buffer, "BMP");
    }
    QTest::newRow("GET upload") << QByteArray("GET /upload_3_0.php HTTP/1.1\r\nHost: h\r\n"
                                              "Connection: close\r\n\r\n")
                                << 405;
    QTest::newRow("not a form")
        << QByteArray("POST /upload_3_0.php HTTP/1.1\r\nHost: h\r\nContent-Type: text/plain\r\n"
                      "Content-Length: 5\r\nConnection: close\r\n\r\nhello")
        << 400;
    QTest::newRow("no screenfile")
        << form("--B\r\nContent-Disposition: form-data;name=\"pk\"\r\n\r\n1\r\n--B--") << 400;
    QTest::newRow("unterminated form")
        << form("--B\r\nContent-Disposition: form-data; name=\"screenfile\"\r\n\r\nabc") << 400;
    QTest::newRow("text as screenfile") << form(text) << 415;
    QTest::newRow("bmp as screenfile") << form("--B\r\nContent-Disposition: form-data; "
                                               "name=\"screenfile\"; filename=\"x1\"\r\n\r\n" +
                                               bmp + "\r\n--B--")
                                       << 415;
    const QByteArray pngStart("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01", 19);
    QTest::newRow("truncated png")
        << form("--B\r\nContent-Disposition: form-data; name=\"screenfile\"\r\n\r\n" + pngStart +
                "\r\n--B--")
        << 415;
    QTest::newRow("unknown path") << QByteArray("GET /index.php HTTP/1.1\r\nHost: h\r\n"
                                                "Connection: close\r\n\r\n")
                                  << 404;
    QTest::newRow("unknown page") << QByteArray("GET /v/000000000000 HTTP/1.1\r\nHost: h\r\n"
                                                "Connection: close\r\n\r\n")
                                  << 404;
    QTest::newRow("unknown short link")
        << QByteArray("GET /s/000000000000 HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n")
        << 404;
}

void tst_ImageHost::refused()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    const QStringList before = stored();
    const QByteArray answer = exchange(request);
    QVERIFY2(answer.startsWith("HTTP/1.1 " + QByteArray::number(status) + ' '),
             answer.left(200).constData());
    QVERIFY2(answer.endsWith('\n') && !answer.endsWith("\r\n\r\n"), "no explanation in the body");
    QCOMPARE(stored(), before);
}

void tst_ImageHost::oversized_data()
{
    QTest::addColumn<bool>("chunked");
    QTest::newRow("declared length") << false;
    QTest::newRow("chunked stream") << true;
}

void tst_ImageHost::oversized()
{
    QFETCH(bool, chunked);
    const QStringList before = stored();
    const QByteArray head = "POST /upload_3_0.php HTTP/1.1\r\nHost: h\r\n"
                            "Content-Type: multipart/form-data; boundary=B\r\n";
    QByteArray answer;
    if (!chunked) {
        answer = exchange(head + "Content-Length: 100000000\r\n\r\n--B\r\n");
    } else {
        // Past any sane upload size, sent without announcing a length.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(socket.waitForConnected(5000));
        socket.write(head + "Transfer-Encoding: chunked\r\n\r\n");
        const QByteArray chunk(1 << 20, 'a');
        for (int i = 0; i < 64 && socket.state() == QAbstractSocket::ConnectedState; ++i) {
            socket.write(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
            socket.waitForBytesWritten(5000);
            if (socket.bytesAvailable() || socket.waitForReadyRead(0))
                break;
        }
        QElapsedTimer clock;
        clock.start();
        while (socket.state() == QAbstractSocket::ConnectedState && clock.elapsed() < 10000 &&
               !answer.contains("\r\n\r\n")) {
            socket.waitForReadyRead(200);
            answer += socket.readAll();
        }
        answer += socket.readAll();
        // A reset may swallow the answer; the host must still have refused.
        QVERIFY2(answer.isEmpty() || answer.startsWith("HTTP/1.1 413 "),
                 answer.left(200).constData());
    }
    if (!chunked)
        QVERIFY2(answer.startsWith("HTTP/1.1 413 "), answer.left(200).constData());
    QCOMPARE(stored(), before);
    // The host still serves others afterwards.
    QCOMPARE(post("/get_current_version.php", QByteArray(), QByteArray()).body, QByteArray("3.0"));
}

void tst_ImageHost::storeFailure()
{
    // The picture is written while the thumbnail is made: when the thumbnail
    // cannot be stored, neither file may stay behind, under any name.
    QScopedPointer<QSettings>(TestSettings::open())->setValue("OutputPixmapFormat", "png");
    QDir data(dataFolder);
    QVERIFY(data.rename("small", "small.kept"));
    const auto restore = qScopeGuard([&] {
        data.remove("small");
        data.rename("small.kept", "small");
    });
    {
        QFile blocker(data.filePath("small"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    const QStringList before = data.entryList(QDir::Files);
    const QString report = upload(0);
    QVERIFY2(report.startsWith("Error:500"), qPrintable(report));
    QCOMPARE(data.entryList(QDir::Files), before);
}

void tst_ImageHost::traversal()
{
    // A file beside the data folder that no request may reach or replace.
    QFile secret(temp.filePath("secret.png"));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("secret");
    secret.close();

    for (const QByteArray path : {"/../secret.png", "/%2e%2e/secret.png", "/small/../../secret.png",
                                  "/small/%2e%2e%2f%2e%2e%2fsecret.png", "/..%2fsecret.png",
                                  "/v/..%2f..%2fsecret", "/%2fetc%2fpasswd"}) {
        const QByteArray answer =
            exchange("GET " + path + " HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n");
        QVERIFY2(answer.startsWith("HTTP/1.1 404 ") || answer.startsWith("HTTP/1.1 400 "),
                 path.constData());
        QVERIFY2(!answer.contains("secret\n") && !answer.contains("root:"), path.constData());
    }

    // The sender's file name never becomes a path.
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture().save(&buffer, "PNG");
    }
    const QStringList before = stored();
    const QByteArray body = "--B\r\nContent-Disposition: form-data; name=\"screenfile\"; "
                            "filename=\"../secret.png\"\r\nContent-Type: image/png\r\n\r\n" +
                            png + "\r\n--B--";
    const Fetched answer = post("/upload_3_0.php", "multipart/form-data; boundary=B", body);
    QCOMPARE(answer.status, 200);
    QVERIFY(secret.open(QIODevice::ReadOnly));
    QCOMPARE(secret.readAll(), QByteArray("secret"));
    QCOMPARE(QDir(temp.path()).entryList(QDir::Files), QStringList{"secret.png"});
    QStringList added = stored();
    for (const QString &name : before)
        added.removeOne(name);
    QCOMPARE(added.size(), 2);
    for (const QString &name : added)
        QVERIFY2(QRegularExpression("^(small/)?[0-9a-z]{12}\\.png$").match(name).hasMatch(),
                 qPrintable(name));
}

void tst_ImageHost::version()
{
    // As the settings dialog asks: POST, an empty body and only "Host".
    const QByteArray answer = exchange("POST /get_current_version.php HTTP/1.1\r\nHost: 127.0.0.1"
                                       "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    QVERIFY2(answer.startsWith("HTTP/1.1 200 "), answer.constData());
    QVERIFY(answer.endsWith("\r\n\r\n3.0"));
    QVERIFY(exchange("GET /get_current_version.php HTTP/1.1\r\nHost: h\r\nConnection: "
                     "close\r\n\r\n")
                .startsWith("HTTP/1.1 405 "));
}

QTEST_MAIN(tst_ImageHost)
#include "tst_imagehost.moc"

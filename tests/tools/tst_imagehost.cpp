#include "damagedpng.h"
#include "testsettings.h"
#include "upload/cuploader.h"

#include <csignal>
#include <memory>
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
#include <sys/resource.h>
#include <sys/socket.h>
#include <vector>
#include <zlib.h>

namespace {

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray pngChunk(const char *type, const QByteArray &data)
{
    const QByteArray typed = QByteArray(type) + data;
    return bigEndian(quint32(data.size())) + typed +
           bigEndian(quint32(
               crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))));
}

// An 8-bit RGB PNG file of the given size around the given zlib stream.
QByteArray pngFile(quint32 width, quint32 height, const QByteArray &stream)
{
    const QByteArray header =
        bigEndian(width) + bigEndian(height) + QByteArray("\x08\x02\0\0\0", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", stream) + pngChunk("IEND", QByteArray());
}

// A valid zlib stream of `count` zero bytes, at the best ratio deflate has,
// built without compressing them all: fully flushed blocks of zeros do not
// depend on what came before, so one is repeated.
QByteArray zeroStream(qint64 count)
{
    const qint64 block = qMin<qint64>(count, 64 << 20);
    Q_ASSERT(count % block == 0);
    const QByteArray zeros(block, '\0');
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    const auto pump = [&](int flush) {
        QByteArray out;
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        z.avail_in = flush == Z_FINISH ? 0 : uInt(block);
        char buffer[1 << 16];
        do {
            z.next_out = reinterpret_cast<Bytef *>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, flush);
            out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
        } while (z.avail_out == 0 || (flush == Z_FINISH && z.avail_in));
        return out;
    };
    QByteArray stream = pump(Z_FULL_FLUSH);
    if (count > block) {
        const QByteArray repeated = pump(Z_FULL_FLUSH);
        for (qint64 i = 1; i < count / block; ++i)
            stream += repeated;
    }
    stream += pump(Z_FINISH);
    deflateEnd(&z);
    // Adler-32 of zeros: its low sum stays 1, its high sum counts them.
    stream.chop(4);
    return stream + bigEndian(quint32((count % 65521) << 16 | 1));
}

QByteArray screenForm(const QByteArray &file)
{
    return "--B\r\nContent-Disposition: form-data; name=\"screenfile\"; filename=\"x1\"\r\n"
           "Content-Type: image/png\r\n\r\n" +
           file + "\r\n--B--";
}

QByteArray uploadRequest(const QByteArray &form)
{
    return "POST /upload_3_0.php HTTP/1.1\r\nHost: h\r\nContent-Type: multipart/form-data; "
           "boundary=B\r\nContent-Length: " +
           QByteArray::number(form.size()) + "\r\nConnection: close\r\n\r\n" + form;
}

QByteArray encoded(const QImage &image, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", quality);
    return bytes;
}

// Whether `answer` holds a whole HTTP answer, its body as long as declared.
bool answerComplete(const QByteArray &answer)
{
    const qsizetype headEnd = answer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    const QRegularExpressionMatch length =
        QRegularExpression("\r\nContent-Length: *(\\d+)", QRegularExpression::CaseInsensitiveOption)
            .match(QString::fromLatin1(answer.left(headEnd)));
    return length.hasMatch() && answer.size() >= headEnd + 4 + length.captured(1).toLongLong();
}

// Adds what each socket received to its answer; how many answers are
// complete or ended by the host.
int collect(const std::vector<std::unique_ptr<QTcpSocket>> &sockets,
            std::vector<QByteArray> &answers)
{
    int finished = 0;
    for (size_t i = 0; i < sockets.size(); ++i) {
        answers[i] += sockets[i]->readAll();
        if (answerComplete(answers[i]) || sockets[i]->state() == QAbstractSocket::UnconnectedState)
            ++finished;
    }
    return finished;
}

// The most memory a process has held so far, in bytes; -1 if unknown.
qint64 peakMemory(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong() * 1024;
    }
    return -1;
}

} // namespace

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
    void checked_data();
    void checked();
    void deflateBomb();
    void headLimit_data();
    void headLimit();
    void unfinished_data();
    void unfinished();
    void idleClosed();
    void burst();
    void framing_data();
    void framing();
    void trickle_data();
    void trickle();
    void slowConnectionsDoNotStarve();
    void closeAfterAnswer_data();
    void closeAfterAnswer();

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
    // Starts a host on a free port with extra options; a file limit sets
    // the number of descriptors it may hold.
    static bool startHost(QProcess &process, const QString &folder, const QStringList &options,
                          quint16 &port, rlim_t fileLimit = 0);
    // Sends raw bytes, in pieces given apart, and returns what the host
    // answers until its answer is complete or it closes.
    QByteArray exchange(const QByteArray &request);
    static QByteArray exchange(quint16 port, const QList<QByteArray> &pieces);
    QString upload(int mode, const QString &pattern = QString());
    QStringList stored() const;
    static QPixmap picture();

    QTemporaryDir temp;
    QString dataFolder;
    QProcess host;
    QString base;
    quint16 port = 0;
    // A second host whose connections go idle within a second, whose
    // requests must be in within three, and which holds only a few dozen
    // descriptors.
    QProcess idleHost;
    quint16 idlePort = 0;
    QNetworkAccessManager network;
};

bool tst_ImageHost::startHost(QProcess &process, const QString &folder, const QStringList &options,
                              quint16 &port, rlim_t fileLimit)
{
    const QString program =
        qEnvironmentVariable("QUORVANE_BUILD_DIR") + "/tools/imagehost/quorvane-imagehost";
    if (!QFileInfo(program).isExecutable()) {
        qWarning("no image host at %s", qPrintable(program));
        return false;
    }
    // A crashed test must not leave its host running, even a stopped one.
    process.setChildProcessModifier([fileLimit] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (fileLimit) {
            const rlimit files{fileLimit, fileLimit};
            setrlimit(RLIMIT_NOFILE, &files);
        }
    });
    process.start(program, QStringList{"--port", "0", "--data", folder} + options);
    if (!process.waitForStarted(10000))
        return false;
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(10000)) {
            qWarning("%s", process.readAllStandardError().constData());
            return false;
        }
    }
    const QString line = QString::fromLatin1(process.readLine()).trimmed();
    const QRegularExpressionMatch match =
        QRegularExpression("^Listening on http://127\\.0\\.0\\.1:(\\d+)$").match(line);
    if (!match.hasMatch()) {
        qWarning("%s", qPrintable(line));
        return false;
    }
    port = match.captured(1).toUShort();
    return true;
}

void tst_ImageHost::initTestCase()
{
    QVERIFY(TestSettings::isolated());
    QVERIFY(temp.isValid());
    dataFolder = temp.filePath("data");
    QVERIFY(startHost(host, dataFolder, {}, port));
    base = QStringLiteral("http://127.0.0.1:%1").arg(port);
    qputenv("QUORVANE_UPLOAD_HOST", QStringLiteral("127.0.0.1:%1").arg(port).toLatin1());
    QVERIFY(startHost(idleHost, temp.filePath("idle"),
                      {"--idle-timeout", "1", "--request-timeout", "3"}, idlePort, 64));
}

void tst_ImageHost::cleanupTestCase()
{
    for (QProcess *process : {&host, &idleHost}) {
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
    }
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
    return exchange(port, {request});
}

QByteArray tst_ImageHost::exchange(quint16 port, const QList<QByteArray> &pieces)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return "not connected";
    for (const QByteArray &piece : pieces) {
        socket.write(piece);
        socket.waitForBytesWritten(5000);
        if (pieces.size() > 1)
            QTest::qWait(2);
    }
    QByteArray answer;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000 && !answerComplete(answer) &&
           socket.state() == QAbstractSocket::ConnectedState) {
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

    const auto form = uploadRequest;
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
    // Far more pixels than the host decodes, in a file of a few bytes.
    QTest::newRow("100000 x 100000 png")
        << form(screenForm(pngFile(100000, 100000, zeroStream(4096)))) << 415;
    // Decoded as it claims, 2 GiB and half a minute of the host's only thread.
    QTest::newRow("png chunk past the end") << form(screenForm(DamagedPng::bytes())) << 415;
    QTest::newRow("differing lengths")
        << QByteArray("POST /get_current_version.php HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n"
                      "Content-Length: 6\r\nConnection: close\r\n\r\nhello!")
        << 400;
    QTest::newRow("length and chunks")
        << QByteArray("POST /get_current_version.php HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n"
                      "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n0\r\n\r\n")
        << 400;
    // Refused by the HTTP server's parser, which would close without a word.
    QTest::newRow("request line without a target")
        << QByteArray("GET  HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n") << 400;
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

void tst_ImageHost::checked_data()
{
    // The host holds the image data of a PNG against what its pixels need:
    // every way of storing pixels an encoder may pick stays within it.
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("quality");
    QImage noise(640, 480, QImage::Format_ARGB32);
    quint32 state = 1;
    for (int y = 0; y < noise.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x)
            line[x] = state = state * 1664525u + 1013904223u;
    }
    QTest::newRow("noise, stored") << noise << 100;
    QTest::newRow("noise, compressed") << noise << -1;
    QTest::newRow("noise, one bit") << noise.convertToFormat(QImage::Format_Mono) << 100;
    QTest::newRow("noise, palette") << noise.convertToFormat(QImage::Format_Indexed8) << 100;
    QTest::newRow("noise, 16-bit grey") << noise.convertToFormat(QImage::Format_Grayscale16) << 100;
    QTest::newRow("noise, 16-bit colour") << noise.convertToFormat(QImage::Format_RGBA64) << 100;
    QTest::newRow("one pixel, stored") << noise.copy(0, 0, 1, 1) << 100;
}

void tst_ImageHost::checked()
{
    QFETCH(QImage, image);
    QFETCH(int, quality);
    const QByteArray answer = exchange(uploadRequest(screenForm(encoded(image, quality))));
    QVERIFY2(answer.startsWith("HTTP/1.1 200 "), answer.left(300).constData());
    const Fetched file = fetch(QString::fromLatin1(answer.mid(answer.lastIndexOf("\\r") + 2)));
    QCOMPARE(file.status, 200);
    QCOMPARE(file.body, encoded(image, quality));
}

void tst_ImageHost::deflateBomb()
{
    // A 10 x 10 picture whose data inflates to 30 GiB of zeros: refused on
    // its length, before a byte is inflated, while the host stays free for
    // others.
    const QByteArray bomb = pngFile(10, 10, zeroStream(qint64(30) << 30));
    QVERIFY(bomb.size() < 32 * 1024 * 1024);
    const QStringList before = stored();
    QElapsedTimer clock;
    clock.start();
    const QByteArray answer = exchange(uploadRequest(screenForm(bomb)));
    QVERIFY2(answer.startsWith("HTTP/1.1 415 "), answer.left(300).constData());
    qDebug("refused after %lld ms", clock.elapsed());
    QCOMPARE(stored(), before);
    QCOMPARE(post("/get_current_version.php", QByteArray(), QByteArray()).body, QByteArray("3.0"));
}

void tst_ImageHost::headLimit_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<int>("status");

    const QByteArray line = "POST /get_current_version.php HTTP/1.1\r\nHost: h\r\n";
    const QByteArray end = "Content-Length: 0\r\nConnection: close\r\n\r\n";
    const auto filler = [](qsizetype size, const QByteArray &newline = "\r\n") {
        return "X-Filler: " + QByteArray(size, 'a') + newline;
    };
    const auto split = [](const QByteArray &bytes, qsizetype size) {
        QList<QByteArray> pieces;
        for (qsizetype at = 0; at < bytes.size(); at += size)
            pieces.append(bytes.mid(at, size));
        return pieces;
    };
    const QByteArray over = line + filler(70 * 1024) + end;
    const QByteArray within = line + filler(60 * 1024) + end;

    QTest::newRow("over, in one piece") << QList<QByteArray>{over} << 431;
    QTest::newRow("over, in 4 KiB pieces") << split(over, 4096) << 431;
    QTest::newRow("over, by one byte")
        << QList<QByteArray>{line + filler(64 * 1024 - line.size() - end.size() - 11) + end} << 431;
    QTest::newRow("over, after a request in the same piece")
        << QList<QByteArray>{line + "Content-Length: 0\r\n\r\n" + over} << 431;
    QTest::newRow("over, lines ending in LF")
        << QList<QByteArray>{"POST /get_current_version.php HTTP/1.1\nHost: h\n" +
                             filler(70 * 1024, "\n") + "Content-Length: 0\n\n"}
        << 431;
    QTest::newRow("over, across a body")
        << QList<QByteArray>{line + "Content-Length: 40000\r\n\r\n" + QByteArray(40000, 'b') +
                             line + filler(40 * 1024) + end}
        << 200;
    // The HTTP server reads a request no further than its end: the start
    // of the next head waits in the socket while the rest is on its way.
    const QByteArray next = line + filler(50 * 1024) + end;
    QTest::newRow("over, across a body, next head in two pieces")
        << QList<QByteArray>{line + "Content-Length: 40000\r\n\r\n" + QByteArray(40000, 'b') +
                                 next.left(30 * 1024),
                             next.mid(30 * 1024)}
        << 200;
    QTest::newRow("within, in one piece") << QList<QByteArray>{within} << 200;
    QTest::newRow("within, to the byte")
        << QList<QByteArray>{line + filler(64 * 1024 - line.size() - end.size() - 12) + end} << 200;
    QTest::newRow("within, in 4 KiB pieces") << split(within, 4096) << 200;
    QTest::newRow("within, blank line split")
        << QList<QByteArray>{line + "Content-Length: 0\r\nConnection: close\r\n\r", "\n"} << 200;
}

void tst_ImageHost::headLimit()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(int, status);
    const QByteArray answer = exchange(port, pieces);
    const QByteArray last = answer.mid(answer.lastIndexOf("HTTP/1.1 "));
    QVERIFY2(last.startsWith("HTTP/1.1 " + QByteArray::number(status) + ' '),
             answer.left(300).constData());
}

void tst_ImageHost::unfinished_data()
{
    QTest::addColumn<QByteArray>("request");

    const QByteArray head = "POST /upload_3_0.php HTTP/1.1\r\nHost: h\r\nContent-Type: "
                            "multipart/form-data; boundary=B\r\n";
    QTest::newRow("body shorter than its length") << head + "Content-Length: 100\r\n\r\n--B\r\n";
    QTest::newRow("head cut short") << head.left(50);
    QTest::newRow("chunked body cut short")
        << head + "Transfer-Encoding: chunked\r\n\r\n10\r\n--B\r\n";
}

void tst_ImageHost::unfinished()
{
    // A request that stops short and leaves the connection open: answered
    // once the connection is idle, and closed.
    QFETCH(QByteArray, request);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, idlePort);
    QVERIFY(socket.waitForConnected(5000));
    socket.write(request);
    QVERIFY(socket.waitForBytesWritten(5000));
    QByteArray answer;
    QElapsedTimer clock;
    clock.start();
    while (socket.state() == QAbstractSocket::ConnectedState && clock.elapsed() < 20000) {
        socket.waitForReadyRead(200);
        answer += socket.readAll();
    }
    answer += socket.readAll();
    QVERIFY2(answer.startsWith("HTTP/1.1 408 "), answer.left(300).constData());
    QVERIFY(answerComplete(answer));
    QCOMPARE(socket.state(), QAbstractSocket::UnconnectedState);
}

void tst_ImageHost::idleClosed()
{
    // More silent connections than the host has descriptors for, and one
    // kept open after a request: each is closed once idle, and the host
    // then takes new ones again.
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (int i = 0; i < 100; ++i) {
        sockets.push_back(std::make_unique<QTcpSocket>());
        sockets.back()->connectToHost(QHostAddress::LocalHost, idlePort);
    }
    auto kept = std::make_unique<QTcpSocket>();
    kept->connectToHost(QHostAddress::LocalHost, idlePort);
    QVERIFY(kept->waitForConnected(5000));
    kept->write("POST /get_current_version.php HTTP/1.1\r\nHost: h\r\nContent-Length: 0\r\n\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(answerComplete(kept->peek(kept->bytesAvailable())), 10000);
    QVERIFY(kept->readAll().startsWith("HTTP/1.1 200 "));
    sockets.push_back(std::move(kept));

    const auto open = [&] {
        return int(std::count_if(sockets.begin(), sockets.end(), [](const auto &socket) {
            return socket->state() != QAbstractSocket::UnconnectedState;
        }));
    };
    QTRY_COMPARE_WITH_TIMEOUT(open(), 0, 30000);
    for (const auto &socket : sockets)
        QCOMPARE(socket->readAll(), QByteArray());

    const QByteArray answer =
        exchange(idlePort, {"POST /get_current_version.php HTTP/1.1\r\nHost: h\r\n"
                            "Content-Length: 0\r\nConnection: close\r\n\r\n"});
    QVERIFY2(answer.startsWith("HTTP/1.1 200 "), answer.constData());
}

void tst_ImageHost::burst()
{
    // 200 uploads at once, arriving while the host is busy: held still, it
    // must find every one of them waiting, none reset or turned away.
    const int count = 200;
    const QByteArray request =
        uploadRequest(screenForm(encoded(picture().toImage().copy(0, 0, 40, 30))));
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    QCOMPARE(::kill(pid_t(host.processId()), SIGSTOP), 0);
    auto resume = qScopeGuard([&] { ::kill(pid_t(host.processId()), SIGCONT); });
    for (int i = 0; i < count; ++i) {
        sockets.push_back(std::make_unique<QTcpSocket>());
        sockets.back()->connectToHost(QHostAddress::LocalHost, port);
    }
    const auto connected = [&] {
        return int(std::count_if(sockets.begin(), sockets.end(), [](const auto &socket) {
            return socket->state() == QAbstractSocket::ConnectedState;
        }));
    };
    QTRY_COMPARE_WITH_TIMEOUT(connected(), count, 10000);

    std::vector<QByteArray> answers(count);
    QBENCHMARK_ONCE
    {
        for (const auto &socket : sockets)
            socket->write(request);
        resume.dismiss();
        QCOMPARE(::kill(pid_t(host.processId()), SIGCONT), 0);
        QTRY_COMPARE_WITH_TIMEOUT(collect(sockets, answers), count, 60000);
    }
    const int accepted = int(std::count_if(answers.begin(), answers.end(), [](const QByteArray &a) {
        return a.startsWith("HTTP/1.1 200 ") && answerComplete(a);
    }));
    QCOMPARE(accepted, count);
}

void tst_ImageHost::framing_data()
{
    // A head, and a piece repeated after it for as long as the host takes
    // it. The pieces are line ends: a reader of the framing that sees no
    // body takes them for the blank lines allowed before a request.
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("piece");
    QTest::addColumn<int>("status");

    const QByteArray start = "POST /upload_3_0.php HTTP/1.1\r\nHost: h\r\nContent-Type: "
                             "multipart/form-data; boundary=B\r\n";
    const QByteArray lines(1 << 20, '\n');
    const QByteArray chunk = "100000\r\n" + lines + "\r\n";
    QTest::newRow("chunked, then identity")
        << start + "Transfer-Encoding: chunked\r\nTransfer-Encoding: identity\r\n\r\n"
        << chunk << 400;
    QTest::newRow("chunked, identity") << start + "Transfer-Encoding: chunked, identity\r\n\r\n"
                                       << chunk << 400;
    QTest::newRow("identity, chunked") << start + "Transfer-Encoding: identity, chunked\r\n\r\n"
                                       << chunk << 400;
    QTest::newRow("chunked twice")
        << start + "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n"
        << chunk << 400;
    QTest::newRow("gzip") << start + "Transfer-Encoding: gzip\r\n\r\n" << lines << 400;
    QTest::newRow("folded Transfer-Encoding") << start + "Transfer-Encoding:\r\n chunked\r\n\r\n"
                                              << chunk << 400;
    QTest::newRow("folded Content-Length") << start + "Content-Length: 10\r\n 0000000\r\n\r\n"
                                           << lines << 400;
    QTest::newRow("folded other field")
        << start + "X-Note: a\r\n\tContent-Length: 0\r\nContent-Length: 100000000\r\n\r\n"
        << lines << 400;
    QTest::newRow("Content-Length twice")
        << start + "Content-Length: 100\r\nContent-Length: 100\r\n\r\n"
        << lines << 400;
    QTest::newRow("Content-Length list") << start + "Content-Length: 100, 100\r\n\r\n"
                                         << lines << 400;
    QTest::newRow("space before the colon") << start + "Transfer-Encoding : chunked\r\n\r\n"
                                            << chunk << 400;
    // Plain framing, but far more bytes than it declares.
    QTest::newRow("blank lines before a request") << QByteArray() << lines << 413;
    QTest::newRow("one-byte chunks") << start + "Transfer-Encoding: chunked\r\n\r\n"
                                     << QByteArray("1\r\n\n\r\n").repeated(1 << 17) << 413;
}

void tst_ImageHost::framing()
{
    // A host of its own, so that its peak memory is this request's.
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, piece);
    QFETCH(int, status);
    QTemporaryDir folder;
    QProcess strict;
    quint16 strictPort = 0;
    QVERIFY(startHost(strict, folder.path(), {}, strictPort));
    const auto stop = qScopeGuard([&] {
        strict.kill();
        strict.waitForFinished(5000);
    });
    const qint64 before = peakMemory(strict.processId());
    QVERIFY(before > 0);

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, strictPort);
    QVERIFY(socket.waitForConnected(5000));
    socket.write(head);
    // Up to 128 MiB, four times the body limit, or until the host answers.
    QByteArray answer;
    for (qint64 sent = 0; sent < (qint64(128) << 20) && answer.isEmpty() &&
                          socket.state() == QAbstractSocket::ConnectedState;
         sent += piece.size()) {
        socket.write(piece);
        socket.waitForBytesWritten(5000);
        if (socket.waitForReadyRead(0) || socket.bytesAvailable())
            answer += socket.readAll();
    }
    QElapsedTimer clock;
    clock.start();
    while (!answerComplete(answer) && socket.state() == QAbstractSocket::ConnectedState &&
           clock.elapsed() < 10000) {
        socket.waitForReadyRead(200);
        answer += socket.readAll();
    }
    answer += socket.readAll();
    QVERIFY2(answer.startsWith("HTTP/1.1 " + QByteArray::number(status) + ' '),
             answer.left(200).constData());
    const qint64 grown = peakMemory(strict.processId()) - before;
    qDebug("the host's peak memory grew by %lld KiB", grown / 1024);
    QVERIFY2(grown < (qint64(48) << 20), qPrintable(QString::number(grown)));
}

void tst_ImageHost::trickle_data()
{
    // A piece sent every 300 ms, quicker than the host's idle time-out.
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("piece");
    QTest::addColumn<bool>("answered");
    const QByteArray start = "POST /get_current_version.php HTTP/1.1\r\nHost: h\r\n";
    QTest::newRow("head") << start << QByteArray("X-Slow: a\r\n") << true;
    QTest::newRow("body") << start + "Content-Length: 100000\r\n\r\n" << QByteArray("a") << true;
    QTest::newRow("chunked body") << start + "Transfer-Encoding: chunked\r\n\r\n"
                                  << QByteArray("1\r\na\r\n") << true;
    // Nothing of a request to answer yet.
    QTest::newRow("blank lines") << QByteArray() << QByteArray("\r\n") << false;
}

void tst_ImageHost::trickle()
{
    // However steadily a request trickles in, it ends at the host's
    // three-second deadline.
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, piece);
    QFETCH(bool, answered);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, idlePort);
    QVERIFY(socket.waitForConnected(5000));
    socket.write(head);
    QTimer drip;
    connect(&drip, &QTimer::timeout, &socket, [&] { socket.write(piece); });
    drip.start(300);
    QElapsedTimer clock;
    clock.start();
    QByteArray answer;
    QTRY_VERIFY_WITH_TIMEOUT(
        (answer += socket.readAll(), socket.state() == QAbstractSocket::UnconnectedState), 15000);
    qDebug("closed after %lld ms", clock.elapsed());
    answer += socket.readAll();
    if (answered)
        QVERIFY2(answer.startsWith("HTTP/1.1 408 "), answer.left(200).constData());
    else
        QCOMPARE(answer, QByteArray());
}

void tst_ImageHost::slowConnectionsDoNotStarve()
{
    // More slow clients than the host has descriptors, each one opened
    // again as soon as the host ends it: uploads sent meanwhile still get
    // their answers.
    const int slowCount = 80;
    std::vector<std::unique_ptr<QTcpSocket>> slow;
    int reopened = 0;
    const auto open = [this] {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, idlePort);
        return socket;
    };
    for (int i = 0; i < slowCount; ++i)
        slow.push_back(open());
    QTimer drip;
    connect(&drip, &QTimer::timeout, this, [&] {
        for (auto &socket : slow) {
            if (socket->state() == QAbstractSocket::UnconnectedState) {
                socket = open();
                ++reopened;
            } else if (socket->state() == QAbstractSocket::ConnectedState) {
                socket->write(socket->property("started").toBool() ? "X-Slow: a\r\n"
                                                                   : "POST / HTTP/1.1\r\n");
                socket->setProperty("started", true);
            }
        }
    });
    drip.start(300);
    QTest::qWait(1000);

    const QByteArray request =
        uploadRequest(screenForm(encoded(picture().toImage().copy(0, 0, 40, 30))));
    const int uploadCount = 5;
    std::vector<std::unique_ptr<QTcpSocket>> uploads;
    std::vector<QByteArray> answers(uploadCount);
    for (int i = 0; i < uploadCount; ++i) {
        uploads.push_back(open());
        QTcpSocket *socket = uploads.back().get();
        connect(socket, &QTcpSocket::connected, socket,
                [socket, request] { socket->write(request); });
    }
    QElapsedTimer clock;
    clock.start();
    QTRY_COMPARE_WITH_TIMEOUT(collect(uploads, answers), uploadCount, 30000);
    drip.stop();
    qDebug("uploads answered after %lld ms, slow connections opened again %d times",
           clock.elapsed(), reopened);
    for (const QByteArray &answer : answers)
        QVERIFY2(answer.startsWith("HTTP/1.1 200 "), answer.left(200).constData());
}

void tst_ImageHost::closeAfterAnswer_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<bool>("closes");
    const QByteArray line = "POST /get_current_version.php HTTP/1.1\r\nHost: h\r\n";
    const QByteArray empty = "Content-Length: 0\r\n";
    QTest::newRow("HTTP/1.0") << "POST /get_current_version.php HTTP/1.0\r\n" + empty + "\r\n"
                              << true;
    QTest::newRow("Connection: close") << line + empty + "Connection: close\r\n\r\n" << true;
    QTest::newRow("close among other options")
        << line + empty + "Connection: Keep-Alive, Close\r\n\r\n"
        << true;
    QTest::newRow("close, another request after it")
        << line + empty + "Connection: close\r\n\r\n" + line + empty + "\r\n"
        << true;
    QTest::newRow("GET, Connection: close")
        << QByteArray("GET /v/000000000000 HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n")
        << true;
    QTest::newRow("HTTP/1.1") << line + empty + "\r\n" << false;
}

void tst_ImageHost::closeAfterAnswer()
{
    QFETCH(QByteArray, request);
    QFETCH(bool, closes);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(socket.waitForConnected(5000));
    socket.write(request);
    QByteArray answer;
    QTRY_VERIFY_WITH_TIMEOUT((answer += socket.readAll(), answerComplete(answer)), 10000);
    if (closes) {
        // Long before the host's idle time-out of 30 s.
        QTRY_VERIFY_WITH_TIMEOUT(
            (answer += socket.readAll(), socket.state() == QAbstractSocket::UnconnectedState),
            10000);
        answer += socket.readAll();
        QCOMPARE(answer.count("HTTP/1."), 1);
        return;
    }
    // Kept for the next request.
    QTest::qWait(500);
    QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);
    socket.write(request);
    QTRY_VERIFY_WITH_TIMEOUT((answer += socket.readAll(), answer.count("HTTP/1.1 200 ") == 2),
                             10000);
}

QTEST_MAIN(tst_ImageHost)
#include "tst_imagehost.moc"

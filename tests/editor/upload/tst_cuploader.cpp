#include "files/cpngwriter.h"
#include "peakmemory.h"
#include "testhttpserver.h"
#include "testsecretstore.h"
#include "testsettings.h"
#include "upload/caccountkey.h"
#include "upload/cboundedreply.h"
#include "upload/cuploader.h"

#include <QBuffer>
#include <QClipboard>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

// Records each request that reaches it exactly as sent and answers it with
// a canned response, or with nothing at all.
class RequestCatcher : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray requestLine;
        QList<QPair<QByteArray, QByteArray>> fields;
        QByteArray body;
    };

    explicit RequestCatcher(quint16 port = 0)
    {
        connect(&server, &QTcpServer::newConnection, this, &RequestCatcher::accept);
        listening = server.listen(QHostAddress::LocalHost, port);
    }

    static QByteArray response(const QByteArray &status, const QByteArray &body)
    {
        return "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(server.serverPort()); }

    bool listening = false;
    QTcpServer server;
    QList<Request> requests;
    QByteArray answer = response("200 OK", "page\\rforum\\rblog\\rshort\\rfile");
    bool silent = false;

signals:
    void captured();

private:
    void accept()
    {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            auto *data = new QByteArray;
            connect(socket, &QObject::destroyed, [data] { delete data; });
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, data] {
                data->append(socket->readAll());
                if (parse(*data)) {
                    data->clear();
                    if (!silent) {
                        socket->write(answer);
                        socket->disconnectFromHost();
                    }
                    emit captured();
                }
            });
        }
    }

    bool parse(const QByteArray &data)
    {
        const qsizetype headEnd = data.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return false;
        Request request;
        const QList<QByteArray> lines = data.left(headEnd).split('\n');
        request.requestLine = lines.value(0).trimmed();
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            const QByteArray name = line.left(colon);
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.fields.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        if (data.size() < headEnd + 4 + length)
            return false;
        request.body = data.mid(headEnd + 4, length);
        requests.append(request);
        return true;
    }
};

class tst_CUploader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void request_data();
    void request();
    void defaultPort();
    void nullPicture_data();
    void nullPicture();
    void accountKeyFromStore();
    void accountKeyArrivesLate();
    void installationKey_data();
    void installationKey();
    void reply_data();
    void reply();
    void browser_data();
    void browser();
    void emptyChosenField_data();
    void emptyChosenField();
    void errors_data();
    void errors();
    void boundedExchange_data();
    void boundedExchange();
    void chunkedAnswerBounded_data();
    void chunkedAnswerBounded();
    void framing_data();
    void framing();
    void repliesReleased();

private:
    // Uploads through a fresh uploader aimed at the catcher and waits for the
    // request (and, unless the catcher is silent, for the report).
    QString upload(RequestCatcher &catcher, const QPixmap &picture = testPicture(),
                   int timeout = 60000);
    static QPixmap testPicture();
    static QByteArray bodyPart(const QByteArray &body, const QByteArray &boundary, int index);

    QList<QUrl> opened;
    bool withService = false;
};

void tst_CUploader::initTestCase()
{
    withService = TestSecretStore::prepare();
    QVERIFY(TestSettings::isolated());
}

void tst_CUploader::init()
{
    TestSettings::clear();
    CAccountKey::forgetSession();
    if (withService)
        TestSecretStore::clear();
    opened.clear();
    CUploader::SetUrlOpener([this](const QUrl &url) { opened.append(url); });
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
}

void tst_CUploader::cleanup()
{
    CUploader::SetUrlOpener({});
    qunsetenv("QUORVANE_UPLOAD_HOST");
}

QPixmap tst_CUploader::testPicture()
{
    QImage image(64, 40, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 6, (x * y) % 256));
    return QPixmap::fromImage(image);
}

QString tst_CUploader::upload(RequestCatcher &catcher, const QPixmap &picture, int timeout)
{
    if (!catcher.listening)
        return QStringLiteral("catcher not listening");
    qputenv("QUORVANE_UPLOAD_HOST", catcher.host().toLatin1());
    CUploader uploader(nullptr);
    uploader.SetTransferTimeout(timeout);
    QSignalSpy reports(&uploader, &CUploader::LinkReceived);
    QSignalSpy captured(&catcher, &RequestCatcher::captured);
    QElapsedTimer started;
    started.start();
    uploader.StartUpload(picture);
    if (started.elapsed() > 1000 || !reports.isEmpty() || !captured.isEmpty())
        return QStringLiteral("StartUpload did not return at once");
    if (!captured.wait(10000))
        return QStringLiteral("no request");
    if (reports.isEmpty() && !reports.wait(catcher.silent ? timeout + 10000 : 10000))
        return QStringLiteral("no report");
    return reports.constFirst().constFirst().toString();
}

QByteArray tst_CUploader::bodyPart(const QByteArray &body, const QByteArray &boundary, int index)
{
    const QByteArray marker = "--" + boundary + "\r\n";
    qsizetype from = 0;
    for (int i = 0; i <= index; ++i)
        from = body.indexOf(marker, from) + marker.size();
    const qsizetype start = body.indexOf("\r\n\r\n", from) + 4;
    const qsizetype end = body.indexOf("\r\n--" + boundary, start);
    return body.mid(start, end - start);
}

void tst_CUploader::request_data()
{
    QTest::addColumn<QVariant>("format");
    QTest::addColumn<QVariant>("quality");
    QTest::addColumn<QVariant>("uk");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<int>("encodedQuality");
    QTest::addColumn<QByteArray>("sentUk");

    QTest::newRow("png") << QVariant("png") << QVariant(50) << QVariant("user-key")
                         << QByteArray("PNG") << 50 << QByteArray("user-key");
    // As the settings dialog shows a fresh store: PNG, quality 90.
    QTest::newRow("format and quality absent, uk absent")
        << QVariant() << QVariant() << QVariant() << QByteArray("PNG") << 90
        << QByteArray("undefined");
    QTest::newRow("jpeg at 30") << QVariant("jpeg") << QVariant(30) << QVariant("k")
                                << QByteArray("JPG") << 30 << QByteArray("k");
    QTest::newRow("PNG in capitals") << QVariant("PNG") << QVariant(90) << QVariant("")
                                     << QByteArray("PNG") << 90 << QByteArray("");
    QTest::newRow("jpg") << QVariant("jpg") << QVariant(40) << QVariant("k") << QByteArray("JPG")
                         << 40 << QByteArray("k");
    // Edited by hand into values the program cannot use: the defaults.
    QTest::newRow("unknown format, quality not a number")
        << QVariant("gif") << QVariant("fine") << QVariant("k") << QByteArray("PNG") << 90
        << QByteArray("k");
    QTest::newRow("jpeg, quality out of range") << QVariant("jpeg") << QVariant(0) << QVariant("k")
                                                << QByteArray("JPG") << 90 << QByteArray("k");
}

void tst_CUploader::request()
{
    QFETCH(QVariant, format);
    QFETCH(QVariant, quality);
    QFETCH(QVariant, uk);
    QFETCH(QByteArray, encoding);
    QFETCH(int, encodedQuality);
    QFETCH(QByteArray, sentUk);

    QScopedPointer<QSettings> settings(TestSettings::open());
    if (format.isValid())
        settings->setValue("OutputPixmapFormat", format);
    if (quality.isValid())
        settings->setValue("OutputPixmapQuality", quality);
    if (uk.isValid())
        settings->setValue("uk", uk);
    settings->sync();

    RequestCatcher catcher;
    upload(catcher);
    QCOMPARE(catcher.requests.size(), 1);
    const RequestCatcher::Request &sent = catcher.requests.constFirst();

    QCOMPARE(sent.requestLine, QByteArray("POST /upload_3_0.php HTTP/1.1"));

    QVERIFY2(sent.fields.size() >= 6, "too few header fields");
    const QByteArray contentType = sent.fields.at(4).second;
    const QRegularExpression typePattern("^multipart/form-data; boundary=([0-8]{10})$");
    const QRegularExpressionMatch match = typePattern.match(QString::fromLatin1(contentType));
    QVERIFY2(match.hasMatch(), contentType.constData());
    const QByteArray boundary = match.captured(1).toLatin1();

    const QList<QPair<QByteArray, QByteArray>> leading{
        {"Host", catcher.host().toLatin1()},
        {"Cache-Control", "no-cache"},
        {"Accept", "*/*"},
        {"User-Agent", "Quorvane uploader"},
        {"Content-Type", contentType},
        {"Content-Length", QByteArray::number(sent.body.size())},
    };
    QCOMPARE(sent.fields.mid(0, 6), leading);
    // Only the client's own connection, encoding and language fields may follow.
    const QList<QByteArray> clientFields{"connection", "accept-encoding", "accept-language"};
    for (const auto &field : sent.fields.mid(6))
        QVERIFY2(clientFields.contains(field.first.toLower()), field.first.constData());

    // PNG pictures go through the project's own writer, JPEG through Qt's.
    QByteArray image;
    if (encoding == "PNG") {
        image = CPngWriter::encode(testPicture().toImage(), encodedQuality);
    } else {
        QBuffer buffer(&image);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(testPicture().save(&buffer, encoding.constData(), encodedQuality));
    }
    QVERIFY(!image.isEmpty());
    const QByteArray pk = settings->value("pk").toString().toLatin1();
    QVERIFY(!pk.isEmpty());

    const QByteArray expected =
        "--" + boundary + "\r\nContent-Disposition: form-data;name=\"pk\"\r\n\r\n" + pk + "\r\n--" +
        boundary + "\r\nContent-Disposition: form-data;name=\"uk\"\r\n\r\n" + sentUk + "\r\n--" +
        boundary +
        "\r\nContent-Disposition: form-data; name=\"screenfile\"; filename=\"x1\"\r\n"
        "Content-Type: image/png\r\n\r\n" +
        image + "\r\n--" + boundary + "--";
    QCOMPARE(sent.body, expected);
    QCOMPARE(QImage::fromData(image).size(), testPicture().size());
    if (encoding == "PNG")
        QCOMPARE(QImage::fromData(image).convertToFormat(QImage::Format_ARGB32),
                 testPicture().toImage().convertToFormat(QImage::Format_ARGB32));
}

void tst_CUploader::defaultPort()
{
    RequestCatcher catcher(80);
    if (!catcher.listening)
        QSKIP("port 80 on 127.0.0.1 is not available here");
    qputenv("QUORVANE_UPLOAD_HOST", "127.0.0.1");
    CUploader uploader(nullptr);
    QSignalSpy captured(&catcher, &RequestCatcher::captured);
    uploader.StartUpload(testPicture());
    QVERIFY(captured.wait(10000));
    QCOMPARE(catcher.requests.constFirst().fields.constFirst(),
             (QPair<QByteArray, QByteArray>("Host", "127.0.0.1")));
}

void tst_CUploader::nullPicture_data()
{
    QTest::addColumn<QVariant>("format");
    QTest::newRow("jpeg") << QVariant();
    QTest::newRow("png") << QVariant("png");
}

void tst_CUploader::nullPicture()
{
    QFETCH(QVariant, format);
    if (format.isValid()) {
        QScopedPointer<QSettings> settings(TestSettings::open());
        settings->setValue("OutputPixmapFormat", format);
    }
    RequestCatcher catcher;
    upload(catcher, QPixmap());
    QCOMPARE(catcher.requests.size(), 1);
    const RequestCatcher::Request &sent = catcher.requests.constFirst();
    const QByteArray boundary = sent.fields.at(4).second.split('=').last();
    QVERIFY(sent.body.endsWith("Content-Type: image/png\r\n\r\n\r\n--" + boundary + "--"));
    QCOMPARE(sent.fields.at(5).second, QByteArray::number(sent.body.size()));
}

void tst_CUploader::accountKeyFromStore()
{
    CAccountKey::write(QStringLiteral("key-in-the-store"));
    RequestCatcher catcher;
    upload(catcher);
    QCOMPARE(catcher.requests.size(), 1);
    const RequestCatcher::Request &sent = catcher.requests.constFirst();
    const QByteArray boundary = sent.fields.at(4).second.split('=').last();
    QCOMPARE(bodyPart(sent.body, boundary, 1), QByteArray("key-in-the-store"));
    QScopedPointer<QSettings> settings(TestSettings::open());
    QVERIFY(!settings->contains(QStringLiteral("uk")));
}

void tst_CUploader::accountKeyArrivesLate()
{
    if (!withService)
        QSKIP("needs the private secret service");
    CAccountKey::write(QStringLiteral("key-from-a-slow-store"));
    RequestCatcher catcher;
    QVERIFY(catcher.listening);
    qputenv("QUORVANE_UPLOAD_HOST", catcher.host().toLatin1());
    CUploader uploader(nullptr);
    QSignalSpy reports(&uploader, &CUploader::LinkReceived);
    QSignalSpy captured(&catcher, &RequestCatcher::captured);

    QVERIFY(TestSecretStore::pause());
    auto resume = qScopeGuard([] { TestSecretStore::resume(); });
    QElapsedTimer clock;
    clock.start();
    uploader.StartUpload(testPicture());
    const qint64 took = clock.elapsed();
    // The editor goes on while the store keeps the key back; the request
    // waits for it.
    QVERIFY(!captured.wait(700));
    resume.dismiss();
    TestSecretStore::resume();
    QVERIFY2(took < 50, qPrintable(QString::number(took) + " ms"));

    QVERIFY(captured.wait(10000));
    const RequestCatcher::Request &sent = catcher.requests.constFirst();
    const QByteArray boundary = sent.fields.at(4).second.split('=').last();
    QCOMPARE(bodyPart(sent.body, boundary, 1), QByteArray("key-from-a-slow-store"));
    QVERIFY(reports.wait(10000));
    QVERIFY2(reports.constFirst().constFirst().toString().startsWith("Link to your screenshot:"),
             qPrintable(reports.constFirst().constFirst().toString()));
}

void tst_CUploader::installationKey_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("replaced");

    QTest::newRow("absent") << QVariant() << true;
    QTest::newRow("x") << QVariant("x") << true;
    for (const QString &key : CUploader::RetiredKeys())
        QTest::addRow("retired %s", qPrintable(key)) << QVariant(key) << true;
    QTest::newRow("empty") << QVariant("") << false;
    QTest::newRow("own key") << QVariant("01234567801234567801234567801234") << false;
    QTest::newRow("part of a retired key")
        << QVariant(CUploader::RetiredKeys().constFirst().left(31)) << false;
    QTest::newRow("retired key with a trailing blank")
        << QVariant(CUploader::RetiredKeys().constFirst() + ' ') << false;
}

void tst_CUploader::installationKey()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, replaced);

    QScopedPointer<QSettings> settings(TestSettings::open());
    if (stored.isValid())
        settings->setValue("pk", stored);
    settings->sync();

    RequestCatcher catcher;
    upload(catcher);
    upload(catcher);
    QCOMPARE(catcher.requests.size(), 2);

    const QByteArray boundary = catcher.requests.at(0).fields.at(4).second.split('=').last();
    const QByteArray first = bodyPart(catcher.requests.at(0).body, boundary, 0);
    const QByteArray boundary2 = catcher.requests.at(1).fields.at(4).second.split('=').last();
    const QByteArray second = bodyPart(catcher.requests.at(1).body, boundary2, 0);

    settings->sync();
    QCOMPARE(settings->value("pk").toString().toLatin1(), first);
    QCOMPARE(second, first);
    if (replaced) {
        QVERIFY2(QRegularExpression("^[0-8]{32}$").match(QString::fromLatin1(first)).hasMatch(),
                 first.constData());
        QVERIFY(!CUploader::RetiredKeys().contains(QString::fromLatin1(first)));
    } else {
        QCOMPARE(first, stored.toString().toLatin1());
    }
}

void tst_CUploader::reply_data()
{
    QTest::addColumn<QVariant>("mode");
    QTest::addColumn<QVariant>("pattern");
    QTest::addColumn<QString>("link");

    QTest::newRow("absent: page link") << QVariant() << QVariant() << "P";
    QTest::newRow("0 page link") << QVariant(0) << QVariant() << "P";
    QTest::newRow("1 forum code") << QVariant(1) << QVariant() << "F";
    QTest::newRow("2 short link") << QVariant(2) << QVariant() << "S";
    QTest::newRow("3 blog html") << QVariant(3) << QVariant() << "B";
    QTest::newRow("4 default template")
        << QVariant(4) << QVariant() << "<a href=\"P\"><img src=\"http://H/f.png\"></a>";
    QTest::newRow("4 own template") << QVariant(4) << QVariant("[THUMBNAIL] [FILE] [LINK]")
                                    << "http://H/small/f.png http://H/f.png P";
    // Out of range or not a number: the default, never an empty clipboard.
    QTest::newRow("5: page link") << QVariant(5) << QVariant() << "P";
    QTest::newRow("-1: page link") << QVariant(-1) << QVariant() << "P";
    QTest::newRow("text: page link") << QVariant("blog") << QVariant() << "P";
}

void tst_CUploader::reply()
{
    QFETCH(QVariant, mode);
    QFETCH(QVariant, pattern);
    QFETCH(QString, link);

    QScopedPointer<QSettings> settings(TestSettings::open());
    if (mode.isValid())
        settings->setValue("ClipboardContent", mode);
    if (pattern.isValid())
        settings->setValue("Template1", pattern);
    settings->setValue("cbAutoOpenBrowser", true);
    settings->sync();

    RequestCatcher catcher;
    // The image host name follows the upload host, here "127.0.0.1:port".
    const QByteArray file = "http://" + catcher.host().toLatin1() + "/f.png";
    catcher.answer = RequestCatcher::response("200 OK", "P\\rF\\rB\\rS\\r" + file);
    link.replace("http://H", "http://" + catcher.host());

    const QString message = upload(catcher);
    if (link.isEmpty()) {
        // Nothing to paste is no success; the clipboard keeps its text.
        QVERIFY2(message.startsWith("Error:"), qPrintable(message));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    } else {
        QCOMPARE(message, "Link to your screenshot:\n" + link +
                              "\n\nIt has been copied into clipboard.\nPress CTRL+V or "
                              "SHIFT+INS for paste link anywhere.");
        QCOMPARE(QGuiApplication::clipboard()->text(), link);
    }
    QVERIFY(opened.isEmpty()); // none of these is a web address
}

void tst_CUploader::browser_data()
{
    QTest::addColumn<QVariant>("autoOpen");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opens");

    const QString web = QStringLiteral("http://127.0.0.1:8466/v/abc");
    QTest::newRow("on, mode 0, http") << QVariant(true) << 0 << web << true;
    QTest::newRow("on, mode 2, https") << QVariant(true) << 2 << "https://s.example/x" << true;
    QTest::newRow("on, mode 1") << QVariant(true) << 1 << web << false;
    QTest::newRow("on, mode 3") << QVariant(true) << 3 << web << false;
    QTest::newRow("on, mode 4") << QVariant(true) << 4 << web << false;
    QTest::newRow("off, mode 0") << QVariant(false) << 0 << web << false;
    // As the settings dialog shows a fresh store: on.
    QTest::newRow("absent, mode 0") << QVariant() << 0 << web << true;
    QTest::newRow("not a truth value, mode 0") << QVariant("often") << 0 << web << true;
    QTest::newRow("on, file url") << QVariant(true) << 0 << "file:///etc/passwd" << false;
    QTest::newRow("on, custom scheme") << QVariant(true) << 2 << "steam://run/1" << false;
    QTest::newRow("on, path") << QVariant(true) << 0 << "/usr/bin/xterm" << false;
    QTest::newRow("on, javascript") << QVariant(true) << 0 << "javascript:alert(1)" << false;
    QTest::newRow("on, blank in the path") << QVariant(true) << 0 << "http://127.0.0.1/a b" << true;
    QTest::newRow("on, line break after it") << QVariant(true) << 0 << web + "\n" << true;
    QTest::newRow("on, blanks around it") << QVariant(true) << 2 << " \t" + web + "\r\n" << true;
    QTest::newRow("on, file url after a blank")
        << QVariant(true) << 0 << " file:///etc/passwd" << false;
    // Four of them fill most of the answer's bound; the tray shows less of
    // it, never the clipboard.
    QTest::newRow("on, 250 KB link")
        << QVariant(true) << 0 << web + QString(250 * 1000, 'a') << true;
}

void tst_CUploader::browser()
{
    QFETCH(QVariant, autoOpen);
    QFETCH(int, mode);
    QFETCH(QString, link);
    QFETCH(bool, opens);

    QScopedPointer<QSettings> settings(TestSettings::open());
    settings->setValue("ClipboardContent", mode);
    settings->setValue("Template1", "[LINK]");
    if (autoOpen.isValid())
        settings->setValue("cbAutoOpenBrowser", autoOpen);
    settings->sync();

    // The same text in every field, so every mode puts it on the clipboard.
    const QByteArray l = link.toLatin1();
    RequestCatcher catcher;
    catcher.answer = RequestCatcher::response("200 OK", l + "\\r" + l + "\\r" + l + "\\r" + l);
    upload(catcher);

    // The clipboard gets the text as the host sent it, the browser the
    // address read from it.
    QCOMPARE(QGuiApplication::clipboard()->text(), link);
    QCOMPARE(opened, opens ? QList<QUrl>{QUrl(link.trimmed())} : QList<QUrl>());
    if (opens)
        QVERIFY(opened.constFirst().isValid());
}

void tst_CUploader::emptyChosenField_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QVariant>("pattern");
    QTest::addColumn<QByteArray>("answer");

    QTest::newRow("no page link") << 0 << QVariant() << QByteArray("\\rF\\rB\\rS\\rfile");
    QTest::newRow("no short link") << 2 << QVariant() << QByteArray("P\\rF\\rB\\r\\rfile");
    QTest::newRow("page link only a line break")
        << 0 << QVariant() << QByteArray("\r\n\\rF\\rB\\rS\\rfile");
    QTest::newRow("empty answer") << 1 << QVariant() << QByteArray();
    QTest::newRow("empty template") << 4 << QVariant("") << QByteArray("P\\rF\\rB\\rS\\rfile");
}

void tst_CUploader::emptyChosenField()
{
    QFETCH(int, mode);
    QFETCH(QVariant, pattern);
    QFETCH(QByteArray, answer);

    QScopedPointer<QSettings> settings(TestSettings::open());
    settings->setValue("ClipboardContent", mode);
    if (pattern.isValid())
        settings->setValue("Template1", pattern);
    settings->setValue("cbAutoOpenBrowser", true);
    settings->sync();

    RequestCatcher catcher;
    catcher.answer = RequestCatcher::response("200 OK", answer);
    const QString message = upload(catcher);
    QCOMPARE(message, QStringLiteral("Error:The host's answer holds no link of the chosen kind."));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QVERIFY(opened.isEmpty());
}

void tst_CUploader::errors_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QString>("message");

    QTest::newRow("refused") << QByteArray() << "Error:Connection refused";
    QTest::newRow("500") << QByteArray("500 Internal Server Error")
                         << "Error:500 Internal Server Error";
    QTest::newRow("404") << QByteArray("404 Not Found") << "Error:404 Not Found";
    QTest::newRow("302 is not followed") << QByteArray("302 Found") << "Error:302 Found";
    QTest::newRow("time-out") << QByteArray("silent") << "Error:";
}

void tst_CUploader::errors()
{
    QFETCH(QByteArray, status);
    QFETCH(QString, message);

    QScopedPointer<QSettings> settings(TestSettings::open());
    settings->setValue("cbAutoOpenBrowser", true);
    settings->sync();

    QString report;
    if (status.isEmpty()) {
        quint16 port;
        {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            port = closed.serverPort();
        }
        qputenv("QUORVANE_UPLOAD_HOST", QByteArray("127.0.0.1:") + QByteArray::number(port));
        CUploader uploader(nullptr);
        QSignalSpy reports(&uploader, &CUploader::LinkReceived);
        uploader.StartUpload(testPicture());
        QVERIFY(reports.wait(10000));
        report = reports.constFirst().constFirst().toString();
        QCOMPARE(report, message);
    } else {
        RequestCatcher catcher;
        const QByteArray answer = "http://127.0.0.1/v/a\\rf\\rb\\rhttp://127.0.0.1/s\\rfile";
        catcher.silent = status == "silent";
        catcher.answer = RequestCatcher::response(status, answer);
        if (status.startsWith("302"))
            catcher.answer.replace("\r\n\r\n", "\r\nLocation: http://127.0.0.1:1/\r\n\r\n");
        QElapsedTimer clock;
        clock.start();
        report = upload(catcher, testPicture(), 500);
        if (catcher.silent) {
            // Nobody cancelled anything: the host was too slow.
            QCOMPARE(report, message + "The host did not answer in time.");
            QVERIFY(clock.elapsed() < 8000);
        } else {
            QCOMPARE(report, message);
        }
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QVERIFY(opened.isEmpty());
}

void tst_CUploader::boundedExchange_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<int>("deadline");
    QTest::addColumn<QString>("message");

    const QString tooLong = QStringLiteral("Error:The host's answer is too long.");
    const QString late = QStringLiteral("Error:The host did not answer in time.");
    QTest::newRow("2 MiB answer") << QByteArray("large") << 60000 << tooLong;
    QTest::newRow("2 MiB answer, no length given")
        << QByteArray("large unsized") << 60000 << tooLong;
    QTest::newRow("endless chunked answer") << QByteArray("endless") << 60000 << tooLong;
    QTest::newRow("error status before a 2 MiB body")
        << QByteArray("large error") << 60000 << QStringLiteral("Error:500 Internal Server Error");
    // Each byte comes well within the stall time; only the deadline ends it.
    QTest::newRow("drip") << QByteArray("drip") << 2000 << late;
    // Qt would send the request again; the uploader does not let it.
    QTest::newRow("reset after the request head")
        << QByteArray("reset") << 60000
        << QStringLiteral("Error:The connection to the host broke off.");
    QTest::newRow("reset after the answer's head")
        << QByteArray("reset in answer") << 60000 << QString();
}

void tst_CUploader::boundedExchange()
{
    QFETCH(QByteArray, kind);
    QFETCH(int, deadline);
    QFETCH(QString, message);

    QScopedPointer<QSettings> settings(TestSettings::open());
    settings->setValue("cbAutoOpenBrowser", true);
    settings->sync();

    const QByteArray fields = "http://127.0.0.1/v/a\\rf\\rb\\rhttp://127.0.0.1/s\\rfile";
    const QByteArray large = fields + QByteArray(2 * 1024 * 1024, 'x');
    TestHttpServer server;
    QVERIFY(server.start());
    if (kind == "large") {
        server.setResponse(TestHttpServer::response(large));
    } else if (kind == "large unsized") {
        server.setResponse("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + large);
    } else if (kind == "large error") {
        server.setResponse(TestHttpServer::response(large, "500 Internal Server Error"));
    } else if (kind == "endless") {
        // 64 MB/s, as a fast network brings it. Qt's network thread takes a
        // chunked body in one go for as long as bytes are waiting, so a peer
        // on the same machine writing faster than that holds the thread
        // until it stops, whatever the uploader does.
        server.setStream("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" +
                             QByteArray::number(fields.size(), 16) + "\r\n" + fields + "\r\n",
                         "10000\r\n" + QByteArray(0x10000, 'x') + "\r\n", 1);
    } else if (kind == "drip") {
        server.setStream("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + fields, "x", 100);
    } else if (kind == "reset") {
        server.setReset(QByteArray());
    } else if (kind == "reset in answer") {
        server.setReset("HTTP/1.1 200 OK\r\nContent-Length: 200\r\n\r\n" + fields);
    }
    qputenv("QUORVANE_UPLOAD_HOST", server.address().toLatin1());
    CUploader uploader(nullptr);
    uploader.SetTransferTimeout(1000);
    uploader.SetExchangeDeadline(deadline);
    QSignalSpy reports(&uploader, &CUploader::LinkReceived);
    QElapsedTimer clock;
    clock.start();
    uploader.StartUpload(testPicture());
    QVERIFY(reports.wait(20000));
    const qint64 took = clock.elapsed();
    // One report, and only the one request: a host may already hold the
    // picture when the connection breaks.
    QTest::qWait(300);
    QCOMPARE(reports.size(), 1);
    QCOMPARE(server.connections(), 1);

    const QString report = reports.constFirst().constFirst().toString();
    if (message.isEmpty())
        QVERIFY2(report.startsWith("Error:") && report.size() > 6, qPrintable(report));
    else
        QCOMPARE(report, message);
    if (kind == "drip")
        QVERIFY2(took >= deadline - 100, qPrintable(QString::number(took)));
    if (kind == "endless")
        QVERIFY2(server.streamed() < 16 * 1024 * 1024,
                 qPrintable(QString::number(server.streamed())));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QVERIFY(opened.isEmpty());
}

void tst_CUploader::chunkedAnswerBounded_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("piece");
    QTest::addColumn<QByteArray>("whole");

    const QByteArray ok = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    const QByteArray fields = "http://127.0.0.1/v/a\\rf\\rb\\rhttp://127.0.0.1/s\\rfile";
    const QByteArray fieldChunk = QByteArray::number(fields.size(), 16) + "\r\n" + fields + "\r\n";
    const QByteArray piece = "10000\r\n" + QByteArray(0x10000, 'x') + "\r\n";
    QByteArray pieces;
    for (int i = 0; i < 32; ++i)
        pieces += piece;
    QTest::newRow("2 MiB in one chunk")
        << QByteArray() << QByteArray()
        << ok + "200000\r\n" + QByteArray(0x200000, 'x') + "\r\n0\r\n\r\n";
    QTest::newRow("2 MiB in 64 KiB chunks")
        << QByteArray() << QByteArray() << ok + fieldChunk + pieces + "0\r\n\r\n";
    // As fast as the client reads, for as long as it reads.
    QTest::newRow("endless 64 KiB chunks") << ok + fieldChunk << piece << QByteArray();
    QTest::newRow("endless, one chunk that never ends") << ok + fieldChunk + "7fffffffffff\r\n"
                                                        << QByteArray(0x10000, 'x') << QByteArray();
}

void tst_CUploader::chunkedAnswerBounded()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, piece);
    QFETCH(QByteArray, whole);

    QScopedPointer<QSettings> settings(TestSettings::open());
    settings->setValue("cbAutoOpenBrowser", true);
    settings->sync();
    TestHttpServer server;
    QVERIFY(server.start());
    if (whole.isEmpty()) {
        server.setStream(head, piece, 0);
        // Only so that a client that never stops cannot fill the machine.
        server.setStreamLimit(256 * 1024 * 1024);
    } else {
        server.setResponse(whole);
    }
    qputenv("QUORVANE_UPLOAD_HOST", server.address().toLatin1());
    CUploader uploader(nullptr);
    uploader.SetTransferTimeout(5000);
    uploader.SetExchangeDeadline(30000);
    QSignalSpy reports(&uploader, &CUploader::LinkReceived);
    const PeakMemory memory;
    uploader.StartUpload(testPicture());
    QVERIFY(reports.wait(40000));
    const qint64 grown = memory.growthKiB();
    qInfo("peak memory growth %lld KiB, %lld bytes streamed", grown, server.streamed());

    QCOMPARE(reports.constFirst().constFirst().toString(),
             QStringLiteral("Error:The host's answer is too long."));
    // The answer may take 1 MiB; the server's own buffers and the socket's
    // come on top, but nothing that grows with what the host sends.
    QVERIFY2(grown < 24 * 1024, qPrintable(QString::number(grown) + " KiB"));
    QVERIFY2(server.streamed() < 16 * 1024 * 1024, qPrintable(QString::number(server.streamed())));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QVERIFY(opened.isEmpty());
}

void tst_CUploader::framing_data()
{
    QTest::addColumn<QByteArray>("fields");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("accepted");

    const QByteArray link = "http://0.0.0.127/v/abcdef";
    const QByteArray answer = link + "\\rf\\rb\\rs\\rfile";
    const QByteArray full = QByteArray::number(answer.size());
    const QByteArray chunked =
        QByteArray::number(answer.size(), 16) + "\r\n" + answer + "\r\n0\r\n\r\n";

    QTest::newRow("one length") << "Content-Length: " + full + "\r\n" << answer << true;
    QTest::newRow("same length twice")
        << "Content-Length: " + full + "\r\nContent-Length: " + full + "\r\n"
        << answer << true;
    QTest::newRow("same length twice in one field")
        << "Content-Length: " + full + ", " + full + "\r\n"
        << answer << true;
    QTest::newRow("chunked") << QByteArray("Transfer-Encoding: chunked\r\n") << chunked << true;
    // The shorter one would make "http://0.0.0.127" of the link.
    QTest::newRow("two lengths, shorter first")
        << "Content-Length: 16\r\nContent-Length: " + full + "\r\n"
        << answer << false;
    QTest::newRow("two lengths, longer first")
        << "Content-Length: " + full + "\r\nContent-Length: 16\r\n"
        << answer << false;
    QTest::newRow("two lengths in one field") << "Content-Length: 16, " + full + "\r\n"
                                              << answer << false;
    QTest::newRow("length, then chunked")
        << "Content-Length: " + full + "\r\nTransfer-Encoding: chunked\r\n"
        << chunked << false;
    QTest::newRow("chunked, then length")
        << QByteArray("Transfer-Encoding: chunked\r\nContent-Length: 16\r\n") << chunked << false;
    QTest::newRow("chunked twice")
        << QByteArray("Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n") << chunked
        << false;
    QTest::newRow("chunked and identity")
        << QByteArray("Transfer-Encoding: chunked, identity\r\n") << chunked << false;
    QTest::newRow("folded length") << "Content-Length:\r\n " + full + "\r\n" << answer << false;
    QTest::newRow("length that is no number")
        << QByteArray("Content-Length: 1e3\r\n") << answer << false;
}

void tst_CUploader::framing()
{
    QFETCH(QByteArray, fields);
    QFETCH(QByteArray, body);
    QFETCH(bool, accepted);

    QScopedPointer<QSettings> settings(TestSettings::open());
    settings->setValue("cbAutoOpenBrowser", true);
    settings->sync();
    TestHttpServer server;
    QVERIFY(server.start());
    server.setResponse("HTTP/1.1 200 OK\r\n" + fields + "Connection: close\r\n\r\n" + body);
    qputenv("QUORVANE_UPLOAD_HOST", server.address().toLatin1());
    CUploader uploader(nullptr);
    QSignalSpy reports(&uploader, &CUploader::LinkReceived);
    uploader.StartUpload(testPicture());
    QVERIFY(reports.wait(10000));
    const QString report = reports.constFirst().constFirst().toString();

    const QString link = QStringLiteral("http://0.0.0.127/v/abcdef");
    if (accepted) {
        QVERIFY2(report.startsWith("Link to your screenshot:\n" + link + "\n"), qPrintable(report));
        QCOMPARE(QGuiApplication::clipboard()->text(), link);
        QCOMPARE(opened, QList<QUrl>{QUrl(link)});
    } else {
        QCOMPARE(report, QStringLiteral("Error:The host's answer cannot be read."));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QVERIFY(opened.isEmpty());
    }
}

void tst_CUploader::repliesReleased()
{
    // Each upload's reply holds the picture it sent: an uploader that lives
    // as long as its editor must not keep one per upload.
    RequestCatcher catcher;
    QVERIFY(catcher.listening);
    qputenv("QUORVANE_UPLOAD_HOST", catcher.host().toLatin1());
    CUploader uploader(nullptr);
    QSignalSpy reports(&uploader, &CUploader::LinkReceived);
    for (const QByteArray status : {"200 OK", "500 Internal Server Error", "200 OK"}) {
        catcher.answer = RequestCatcher::response(status, "page\\rforum\\rblog\\rshort\\rfile");
        reports.clear();
        uploader.StartUpload(testPicture());
        QVERIFY(reports.wait(10000));
        QCOMPARE(reports.constFirst().constFirst().toString().startsWith("Error:"),
                 status.startsWith("500"));
        QTRY_VERIFY(uploader.findChildren<CBoundedReply *>().isEmpty());
    }
    QCOMPARE(catcher.requests.size(), 3);
}

QTEST_MAIN(tst_CUploader)
#include "tst_cuploader.moc"

#include "cversioncheck.h"
#include "testhttpserver.h"

#include <QSignalSpy>
#include <QtTest>

class TestCVersionCheck : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void requestBytes();
    void defaultPort();
    void answer_data();
    void answer();
    void failure_data();
    void failure();
};

namespace {

QList<QByteArray> headerLines(const QByteArray &request)
{
    return request.left(request.indexOf("\r\n\r\n")).split('\n');
}

QByteArray headerValue(const QByteArray &request, const QByteArray &name)
{
    const QList<QByteArray> lines = headerLines(request);
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return QByteArray();
}

} // namespace

void TestCVersionCheck::cleanup()
{
    CVersionCheck::setTransferTimeout(60000);
}

void TestCVersionCheck::requestBytes()
{
    TestHttpServer server;
    QVERIFY(server.start());
    server.setResponse(TestHttpServer::response("3.1"));
    CVersionCheck check;
    QSignalSpy done(&check, &CVersionCheck::done);

    check.start(server.address());
    QVERIFY(done.wait(5000));

    const QByteArray request = server.request();
    QVERIFY2(request.startsWith("POST /get_current_version.php HTTP/1.1\r\n"), request);
    // The port stays out of "Host", as the service expects.
    QCOMPARE(headerValue(request, "Host"), QByteArray("127.0.0.1"));
    QCOMPARE(headerValue(request, "Content-Length"), QByteArray("0"));
    QVERIFY2(headerValue(request, "Content-Type").isEmpty(), request);
    QVERIFY2(request.endsWith("\r\n\r\n"), request);
    QCOMPARE(request.count("\r\n\r\n"), 1);
}

void TestCVersionCheck::defaultPort()
{
    TestHttpServer server;
    if (!server.start(80))
        QSKIP("port 80 on 127.0.0.1 is not available here");
    server.setResponse(TestHttpServer::response("3.1"));
    CVersionCheck check;
    QSignalSpy done(&check, &CVersionCheck::done);

    check.start(QStringLiteral("127.0.0.1"));
    QVERIFY(done.wait(5000));
    QCOMPARE(check.answer(), QStringLiteral("3.1"));
    QCOMPARE(headerValue(server.request(), "Host"), QByteArray("127.0.0.1"));
}

void TestCVersionCheck::answer_data()
{
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("error");

    QTest::newRow("version") << TestHttpServer::response("3.1") << QStringLiteral("3.1") << false;
    QTest::newRow("zero byte ends it") << TestHttpServer::response(QByteArray("3.1\0hidden", 10))
                                       << QStringLiteral("3.1") << false;
    QTest::newRow("bytes as Latin-1") << TestHttpServer::response("Version 3.1 \xe9t\xe9")
                                      << QStringLiteral("Version 3.1 été") << false;
    QTest::newRow("markup unchanged")
        << TestHttpServer::response("<b>3.1</b> <a href=\"x\">get</a>")
        << QStringLiteral("<b>3.1</b> <a href=\"x\">get</a>") << false;
    QTest::newRow("error page") << TestHttpServer::response("no such page", "404 Not Found")
                                << QStringLiteral("no such page") << true;
    QTest::newRow("redirect not followed")
        << TestHttpServer::response("moved", "302 Found", "Location: http://127.0.0.1:1/\r\n")
        << QStringLiteral("moved") << false;
    QTest::newRow("empty body") << TestHttpServer::response("") << QString() << false;
}

void TestCVersionCheck::answer()
{
    QFETCH(QByteArray, response);
    QFETCH(QString, expected);
    QFETCH(bool, error);
    TestHttpServer server;
    QVERIFY(server.start());
    server.setResponse(response);
    CVersionCheck check;
    QSignalSpy done(&check, &CVersionCheck::done);

    check.start(server.address());
    QVERIFY(done.wait(5000));
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.at(0).at(0).toBool(), error);
    QCOMPARE(check.answer(), expected);
}

void TestCVersionCheck::failure_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("connection refused") << QStringLiteral("refused");
    QTest::newRow("closed without an answer") << QStringLiteral("closed");
    QTest::newRow("no answer in time") << QStringLiteral("silent");
}

void TestCVersionCheck::failure()
{
    QFETCH(QString, kind);
    TestHttpServer server;
    QVERIFY(server.start());
    const QString address = server.address();
    if (kind == QLatin1String("refused"))
        server.close();
    else if (kind == QLatin1String("silent"))
        server.setSilent(true);
    CVersionCheck::setTransferTimeout(300);
    CVersionCheck check;
    QSignalSpy done(&check, &CVersionCheck::done);

    check.start(address);
    QVERIFY(done.wait(5000));
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.at(0).at(0).toBool(), true);
    QCOMPARE(check.answer(), QString());
}

QTEST_GUILESS_MAIN(TestCVersionCheck)
#include "tst_cversioncheck.moc"

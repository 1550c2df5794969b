#include "cversioncheck.h"
#include "peakmemory.h"
#include "testhttpserver.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

class TestCVersionCheck : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void requestBytes();
    void defaultPort();
    void paddedHostVariable();
    void answer_data();
    void answer();
    void failure_data();
    void failure();
    void chunkedAnswerBounded_data();
    void chunkedAnswerBounded();
    void framing_data();
    void framing();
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

// The variable is read as the uploader reads its own: blanks around it are
// no part of the address.
void TestCVersionCheck::paddedHostVariable()
{
    TestHttpServer server;
    QVERIFY(server.start());
    server.setResponse(TestHttpServer::response("3.1"));
    qputenv("QUORVANE_VERSION_HOST", " " + server.address().toLatin1() + "\n");
    const QString address = CVersionCheck::hostAddress();
    qunsetenv("QUORVANE_VERSION_HOST");
    QCOMPARE(address, server.address());

    CVersionCheck check;
    QSignalSpy done(&check, &CVersionCheck::done);
    check.start(address);
    QVERIFY(done.wait(5000));
    QCOMPARE(check.answer(), QStringLiteral("3.1"));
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
    const QByteArray full(CVersionCheck::MaxAnswerBytes, 'v');
    QTest::newRow("as long as allowed")
        << TestHttpServer::response(full) << QString::fromLatin1(full) << false;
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
    QTest::addColumn<QString>("text");

    const QString late = QStringLiteral("The host did not answer in time.");
    const QString tooLong = QStringLiteral("The host's answer is too long.");
    QTest::newRow("connection refused")
        << QStringLiteral("refused") << QStringLiteral("Connection refused");
    QTest::newRow("closed without an answer") << QStringLiteral("closed") << QString();
    QTest::newRow("no answer in time") << QStringLiteral("silent") << late;
    QTest::newRow("one byte too long") << QStringLiteral("over") << tooLong;
    QTest::newRow("large answer") << QStringLiteral("large") << tooLong;
    QTest::newRow("large answer, no length given") << QStringLiteral("large unsized") << tooLong;
    QTest::newRow("endless answer") << QStringLiteral("endless") << tooLong;
    // A steady trickle never stalls; the exchange's own limit ends it.
    QTest::newRow("drip") << QStringLiteral("drip") << late;
}

void TestCVersionCheck::failure()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    TestHttpServer server;
    QVERIFY(server.start());
    const QString address = server.address();
    const QByteArray large(8 * 1024 * 1024, '3');
    if (kind == QLatin1String("refused"))
        server.close();
    else if (kind == QLatin1String("silent"))
        server.setSilent(true);
    else if (kind == QLatin1String("over"))
        server.setResponse(
            TestHttpServer::response(QByteArray(CVersionCheck::MaxAnswerBytes + 1, 'v')));
    else if (kind == QLatin1String("large"))
        server.setResponse(TestHttpServer::response(large));
    else if (kind == QLatin1String("large unsized"))
        server.setResponse("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + large.left(1 << 20));
    else if (kind == QLatin1String("endless"))
        server.setStream("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n",
                         "1000\r\n" + QByteArray(0x1000, '3') + "\r\n", 1);
    else if (kind == QLatin1String("drip"))
        server.setStream("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n", "3", 50);
    const int deadline =
        kind == QLatin1String("drip") || kind == QLatin1String("silent") ? 600 : 20000;
    CVersionCheck::setTransferTimeout(deadline);
    CVersionCheck check;
    QSignalSpy done(&check, &CVersionCheck::done);

    QElapsedTimer clock;
    clock.start();
    check.start(address);
    QVERIFY(done.wait(10000));
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.at(0).at(0).toBool(), true);
    // The box then says what went wrong instead of showing nothing.
    QVERIFY2(!check.answer().isEmpty(), qPrintable(kind));
    if (!text.isEmpty())
        QCOMPARE(check.answer(), text);
    if (kind == QLatin1String("drip"))
        QVERIFY(clock.elapsed() >= deadline - 50);
}

void TestCVersionCheck::chunkedAnswerBounded_data()
{
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<QByteArray>("piece");

    const QByteArray ok = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    const QByteArray piece = "1000\r\n" + QByteArray(0x1000, '3') + "\r\n";
    QByteArray pieces;
    for (int i = 0; i < 512; ++i)
        pieces += piece;
    QTest::newRow("2 MiB in 4 KiB chunks") << ok + pieces + "0\r\n\r\n" << QByteArray();
    QTest::newRow("2 MiB in one chunk")
        << ok + "200000\r\n" + QByteArray(0x200000, '3') + "\r\n0\r\n\r\n"
        << QByteArray();
    // As fast as the client reads, for as long as it reads.
    QTest::newRow("endless 64 KiB chunks") << ok << "10000\r\n" + QByteArray(0x10000, '3') + "\r\n";
    QTest::newRow("endless one-byte chunks") << ok << QByteArray("1\r\n3\r\n").repeated(4096);
}

void TestCVersionCheck::chunkedAnswerBounded()
{
    QFETCH(QByteArray, response);
    QFETCH(QByteArray, piece);
    TestHttpServer server;
    QVERIFY(server.start());
    if (piece.isEmpty()) {
        server.setResponse(response);
    } else {
        server.setStream(response, piece, 0);
        // Only so that a client that never stops cannot fill the machine.
        server.setStreamLimit(256 * 1024 * 1024);
    }
    CVersionCheck::setTransferTimeout(30000);
    CVersionCheck check;
    QSignalSpy done(&check, &CVersionCheck::done);
    const PeakMemory memory;
    check.start(server.address());
    QVERIFY(done.wait(40000));
    const qint64 grown = memory.growthKiB();
    qInfo("peak memory growth %lld KiB, %lld bytes streamed", grown, server.streamed());

    QCOMPARE(done.count(), 1);
    QCOMPARE(done.at(0).at(0).toBool(), true);
    QCOMPARE(check.answer(), QStringLiteral("The host's answer is too long."));
    // 4 KiB of answer; the server's own buffers come on top, but nothing that
    // grows with what the host sends.
    QVERIFY2(grown < 16 * 1024, qPrintable(QString::number(grown) + " KiB"));
    QVERIFY2(server.streamed() < 4 * 1024 * 1024, qPrintable(QString::number(server.streamed())));
}

void TestCVersionCheck::framing_data()
{
    QTest::addColumn<QByteArray>("fields");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");

    const QString unreadable = QStringLiteral("The host's answer cannot be read.");
    QTest::newRow("same length twice") << QByteArray("Content-Length: 3\r\nContent-Length: 3\r\n")
                                       << QByteArray("3.1") << QStringLiteral("3.1");
    QTest::newRow("chunked") << QByteArray("Transfer-Encoding: chunked\r\n")
                             << QByteArray("2\r\n3.\r\n1\r\n1\r\n0\r\n\r\n")
                             << QStringLiteral("3.1");
    QTest::newRow("two lengths") << QByteArray("Content-Length: 1\r\nContent-Length: 3\r\n")
                                 << QByteArray("3.1") << unreadable;
    QTest::newRow("length and chunked")
        << QByteArray("Content-Length: 3\r\nTransfer-Encoding: chunked\r\n")
        << QByteArray("3\r\n3.1\r\n0\r\n\r\n") << unreadable;
    QTest::newRow("chunk size no number") << QByteArray("Transfer-Encoding: chunked\r\n")
                                          << QByteArray("x\r\n3.1\r\n0\r\n\r\n") << unreadable;
    QTest::newRow("chunks broken off")
        << QByteArray("Transfer-Encoding: chunked\r\n") << QByteArray("3\r\n3.1\r\n")
        << QStringLiteral("The connection to the host broke off.");
}

void TestCVersionCheck::framing()
{
    QFETCH(QByteArray, fields);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    TestHttpServer server;
    QVERIFY(server.start());
    server.setResponse("HTTP/1.1 200 OK\r\n" + fields + "Connection: close\r\n\r\n" + body);
    CVersionCheck check;
    QSignalSpy done(&check, &CVersionCheck::done);
    check.start(server.address());
    QVERIFY(done.wait(5000));
    QCOMPARE(done.at(0).at(0).toBool(), expected != QLatin1String("3.1"));
    QCOMPARE(check.answer(), expected);
}

QTEST_GUILESS_MAIN(TestCVersionCheck)
#include "tst_cversioncheck.moc"

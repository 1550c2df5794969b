#include "upload/cservicehost.h"

#include <QtTest>

class tst_CServiceHost : public QObject
{
    Q_OBJECT

private slots:
    void address_data();
    void address();
};

void tst_CServiceHost::address_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected");

    const QString builtIn = QStringLiteral("127.0.0.1:8466");
    QTest::newRow("unset") << false << QByteArray() << builtIn;
    QTest::newRow("empty") << true << QByteArray() << builtIn;
    QTest::newRow("blank") << true << QByteArray(" \t ") << builtIn;
    QTest::newRow("host") << true << QByteArray("example.org") << QStringLiteral("example.org");
    QTest::newRow("host and port")
        << true << QByteArray("127.0.0.1:9000") << QStringLiteral("127.0.0.1:9000");
    // A value pasted with a line end or spaces still names the host.
    QTest::newRow("padded") << true << QByteArray("  127.0.0.1:9000\n")
                            << QStringLiteral("127.0.0.1:9000");
}

void tst_CServiceHost::address()
{
    QFETCH(bool, set);
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);

    const char *const variable = "QUORVANE_TEST_SERVICE_HOST";
    if (set)
        qputenv(variable, value);
    else
        qunsetenv(variable);
    QCOMPARE(CServiceHost::address(variable), expected);
    qunsetenv(variable);
}

QTEST_APPLESS_MAIN(tst_CServiceHost)
#include "tst_cservicehost.moc"

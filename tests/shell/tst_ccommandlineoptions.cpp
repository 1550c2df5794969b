#include "ccommandlineoptions.h"

#include <QtTest>

class tst_CCommandLineOptions : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
};

void tst_CCommandLineOptions::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("capture");
    QTest::addColumn<bool>("delay");

    QTest::newRow("none") << QStringList() << false << false;
    QTest::newRow("-c") << QStringList{"-c"} << true << false;
    QTest::newRow("-capture") << QStringList{"-capture"} << true << false;
    QTest::newRow("-d alone") << QStringList{"-d"} << false << true;
    QTest::newRow("-delay and -c") << QStringList{"-delay", "-c"} << true << true;
    QTest::newRow("-c twice") << QStringList{"-c", "-c"} << true << false;
    QTest::newRow("letter case") << QStringList{"-C", "-Capture", "-D"} << false << false;
    QTest::newRow("extra dash") << QStringList{"--c", "--delay"} << false << false;
    QTest::newRow("attached value") << QStringList{"-c5", "-d=1", "-capture "} << false << false;
    QTest::newRow("empty and other") << QStringList{"", "c", "-x"} << false << false;
}

void tst_CCommandLineOptions::parse()
{
    QFETCH(QStringList, arguments);
    CCommandLineOptions options;
    QVERIFY(!options.capture && !options.delay);
    for (const QString &argument : arguments)
        options.ParseArgument(argument.toLocal8Bit().constData());
    QTEST(options.capture, "capture");
    QTEST(options.delay, "delay");
}

QTEST_APPLESS_MAIN(tst_CCommandLineOptions)
#include "tst_ccommandlineoptions.moc"

#include "ccommandlineoptions.h"

#include <QProcessEnvironment>
#include <QtTest>

class tst_CCommandLineOptions : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void display_data();
    void display();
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

// What the raw arguments and the environment say before the toolkit starts:
// whether there is a display to start on, whether to go through XWayland,
// and which session the instance belongs to.
void tst_CCommandLineOptions::display_data()
{
    QTest::addColumn<QStringList>("arguments"); // after the program name
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("namesDisplay");
    QTest::addColumn<bool>("xcbOnWayland");
    QTest::addColumn<QString>("session");

    QTest::newRow("nothing") << QStringList() << QStringList() << false << false << "";
    QTest::newRow("capture flag only")
        << QStringList{"-c"} << QStringList() << false << false << "";
    QTest::newRow("DISPLAY") << QStringList() << QStringList{"DISPLAY=:0"} << true << false << ":0";
    QTest::newRow("screen number")
        << QStringList() << QStringList{"DISPLAY=:0.0"} << true << false << ":0";
    QTest::newRow("remote display")
        << QStringList() << QStringList{"DISPLAY=host:10.0"} << true << false << "host:10";
    QTest::newRow("empty DISPLAY")
        << QStringList() << QStringList{"DISPLAY="} << false << false << "";
    QTest::newRow("-display") << QStringList{"-display", ":1"} << QStringList() << true << false
                              << ":1";
    QTest::newRow("--display over DISPLAY")
        << QStringList{"--display", ":2"} << QStringList{"DISPLAY=:0"} << true << false << ":2";
    QTest::newRow("-display without a value")
        << QStringList{"-display"} << QStringList() << false << false << "";
    QTest::newRow("-platform") << QStringList{"-platform", "offscreen"} << QStringList() << true
                               << false << "";
    QTest::newRow("--platform") << QStringList{"-c", "--platform", "vnc"} << QStringList() << true
                                << false << "";
    QTest::newRow("QT_QPA_PLATFORM")
        << QStringList() << QStringList{"QT_QPA_PLATFORM=xcb"} << true << false << "";
    QTest::newRow("Wayland alone") << QStringList() << QStringList{"WAYLAND_DISPLAY=wayland-0"}
                                   << true << false << "wayland-0";
    QTest::newRow("Wayland with XWayland")
        << QStringList() << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:1"} << true << true
        << ":1";
    QTest::newRow("Wayland session type with XWayland")
        << QStringList() << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:1"} << true << true
        << ":1";
    QTest::newRow("X11 session") << QStringList()
                                 << QStringList{"XDG_SESSION_TYPE=x11", "DISPLAY=:1"} << true
                                 << false << ":1";
    QTest::newRow("Wayland, platform chosen by variable")
        << QStringList()
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:1", "QT_QPA_PLATFORM=wayland"} << true
        << false << ":1";
    QTest::newRow("Wayland, platform chosen by argument")
        << QStringList{"-platform", "wayland"}
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:1"} << true << false << ":1";
}

void tst_CCommandLineOptions::display()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    arguments.prepend(QStringLiteral("quorvane"));
    QProcessEnvironment env;
    for (const QString &entry : std::as_const(environment))
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    QTEST(CCommandLineOptions::namesDisplay(arguments, env), "namesDisplay");
    QTEST(CCommandLineOptions::wantsXcbOnWayland(arguments, env), "xcbOnWayland");
    QTEST(CCommandLineOptions::displaySession(arguments, env), "session");
}

QTEST_APPLESS_MAIN(tst_CCommandLineOptions)
#include "tst_ccommandlineoptions.moc"

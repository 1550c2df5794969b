// Drives the real program on a private X display with a tray host.
#include "e2efixture.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

class tst_TrayProgram : public E2EFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void noDisplaySaysSoInOneLine_data();
    void noDisplaySaysSoInOneLine();
    void qtWaysOfNamingADisplay_data();
    void qtWaysOfNamingADisplay();
    void trayClickOpensEditorWithDesktopGrab();
    void secondInstanceExitsAtOnce();
    void captureFlagAloneSkipsInstanceTest();
    void captureWithDelayRunsInstanceTest();
    void segmentOfCrashedInstanceDoesNotLockOut();
    void noSystemTrayShowsMessageAndExitsWithOne();

private:
    // A session whose settings open captures in the single editor.
    bool startSingleModeSession(bool withTray = true);
    // The full-screen editor window, if one is mapped.
    bool editorShown(QRect *where = nullptr);
    static bool finishes(QProcess *p, int timeoutMs);
};

void tst_TrayProgram::initTestCase()
{
    QVERIFY(haveTools({"Xvfb", "trayer", "xdotool", "xwininfo", "import", "display"}));
}

void tst_TrayProgram::cleanup()
{
    finishTest();
}

bool tst_TrayProgram::startSingleModeSession(bool withTray)
{
    SessionOptions options;
    options.withTray = withTray;
    if (startSession({{QStringLiteral("EditorMode"), true}}, options))
        return true;
    qWarning() << sessionError();
    return false;
}

bool tst_TrayProgram::editorShown(QRect *where)
{
    for (const X11Session::Window &w : session->shownWindows()) {
        if (w.name == QLatin1String("quorvane") && w.geometry.width() >= 1024 &&
            w.geometry.height() >= 768) {
            if (where)
                *where = w.geometry;
            return true;
        }
    }
    return false;
}

bool tst_TrayProgram::finishes(QProcess *p, int timeoutMs)
{
    return p->state() == QProcess::NotRunning || p->waitForFinished(timeoutMs);
}

void tst_TrayProgram::noDisplaySaysSoInOneLine_data()
{
    QTest::addColumn<QStringList>("arguments"); // SILENT stands for a display nobody serves
    QTest::addColumn<QString>("display");       // DISPLAY, if set
    QTest::addColumn<QByteArray>("says");

    QTest::newRow("none named") << QStringList() << QString() << QByteArray("no display");
    QTest::newRow("DISPLAY without a server")
        << QStringList() << "SILENT" << QByteArray("does not answer");
    QTest::newRow("-display without a server")
        << QStringList{"-display", "SILENT"} << QString() << QByteArray("does not answer");
    QTest::newRow("-display without a server, DISPLAY set")
        << QStringList{"-display", "SILENT"} << "SILENT" << QByteArray("does not answer");
}

void tst_TrayProgram::noDisplaySaysSoInOneLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(QByteArray, says);
    // A display number with neither a socket nor a lock file: no server there.
    int number = 77;
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
           QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
        ++number;
    const QString silent = QStringLiteral(":%1").arg(number);
    arguments.replaceInStrings(QStringLiteral("SILENT"), silent);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("XDG_SESSION_TYPE"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), silent);
    env.insert(QStringLiteral("QUORVANE_INSTANCE_KEY"), QStringLiteral("quorvane-test-nodisplay"));
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("QUORVANE_BINARY"), arguments);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    const QList<QByteArray> lines = p.readAllStandardError().trimmed().split('\n');
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(says), lines.first().constData());
}

void tst_TrayProgram::qtWaysOfNamingADisplay_data()
{
    QTest::addColumn<QStringList>("arguments"); // DISPLAY_NAME stands for the session's display
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("docks"); // else it runs on a platform without a tray

    QTest::newRow("-display") << QStringList{"-display", "DISPLAY_NAME"} << QStringList() << true;
    QTest::newRow("--display with a capture flag")
        << QStringList{"--display", "DISPLAY_NAME", "-d"} << QStringList() << true;
    QTest::newRow("Wayland session beside X")
        << QStringList()
        << QStringList{"DISPLAY=DISPLAY_NAME", "WAYLAND_DISPLAY=quorvane-no-compositor",
                       "XDG_SESSION_TYPE=wayland"}
        << true;
    QTest::newRow("-platform") << QStringList{"-platform", "offscreen"} << QStringList() << false;
    QTest::newRow("QT_QPA_PLATFORM")
        << QStringList() << QStringList{"QT_QPA_PLATFORM=offscreen"} << false;
}

void tst_TrayProgram::qtWaysOfNamingADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(bool, docks);
    QVERIFY(startSingleModeSession());
    QProcessEnvironment env = session->environment();
    env.remove(QStringLiteral("DISPLAY"));
    for (const QString &entry : std::as_const(environment))
        env.insert(entry.section(QLatin1Char('='), 0, 0),
                   entry.section(QLatin1Char('='), 1).replace("DISPLAY_NAME", session->display()));
    arguments.replaceInStrings(QStringLiteral("DISPLAY_NAME"), session->display());
    QProcess *program =
        session->startProcess(qEnvironmentVariable("QUORVANE_BINARY"), arguments, env);
    if (docks) {
        QVERIFY2(waitForTrayIcon(nullptr), "the tray icon never docked");
    } else {
        // Without a tray there it shows its message box and waits.
        QTest::qWait(3000);
    }
    QCOMPARE(program->state(), QProcess::Running);
}

void tst_TrayProgram::trayClickOpensEditorWithDesktopGrab()
{
    QVERIFY(startSingleModeSession());
    // Something recognisable on the desktop for the grab to show.
    QImage pattern(300, 200, QImage::Format_RGB32);
    pattern.fill(QColor(20, 160, 90));
    const QString patternFile = session->configHome() + QStringLiteral("/pattern.png");
    QVERIFY(pattern.save(patternFile));
    session->startProcess(QStringLiteral("display"),
                          {QStringLiteral("-geometry"), QStringLiteral("+300+250"), patternFile},
                          session->environment());
    QVERIFY(X11Session::waitFor(
        [&] { return session->screenshot().pixelColor(450, 350) == QColor(20, 160, 90); }));

    QProcess *program = startProgram();
    QRect icon;
    QVERIFY2(waitForTrayIcon(&icon), "the tray icon never docked");
    QVERIFY(!editorShown());

    session->click(icon.center());
    QRect editor;
    QVERIFY2(X11Session::waitFor([&] { return editorShown(&editor); }), "no editor window");
    QCOMPARE(editor.topLeft(), QPoint(0, 0));

    // The editor covers the screen with the grab; its red frame runs along the edges.
    QImage shot;
    QVERIFY(X11Session::waitFor([&] {
        shot = session->screenshot();
        return shot.pixelColor(1, 400) == QColor(Qt::red);
    }));
    QCOMPARE(shot.pixelColor(450, 350), QColor(20, 160, 90));
    QCOMPARE(shot.pixelColor(600, 1), QColor(Qt::red));
    QCOMPARE(program->state(), QProcess::Running);
}

void tst_TrayProgram::secondInstanceExitsAtOnce()
{
    QVERIFY(startSingleModeSession());
    QProcess *first = startProgram();
    QVERIFY(waitForTrayIcon(nullptr));

    // It finds the first and ends, before docking an icon of its own.
    QProcess *second = startProgram();
    QVERIFY(finishes(second, 15000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(first->state(), QProcess::Running);
}

void tst_TrayProgram::captureFlagAloneSkipsInstanceTest()
{
    QVERIFY(startSingleModeSession());
    startProgram();
    QVERIFY(waitForTrayIcon(nullptr));

    QProcess *second = startProgram({QStringLiteral("-c")});
    QVERIFY2(X11Session::waitFor([&] { return editorShown(); }), "the -c process opened no editor");
    QCOMPARE(second->state(), QProcess::Running);

    // The editor's end starts the 2 s exit timer of a command-line capture.
    QRect editor;
    QVERIFY(editorShown(&editor));
    session->click(editor.center());
    session->xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    QVERIFY2(finishes(second, 8000), "the -c process did not end after its editor closed");
    QCOMPARE(second->exitCode(), 0);
}

void tst_TrayProgram::captureWithDelayRunsInstanceTest()
{
    QVERIFY(startSingleModeSession());
    startProgram();
    QVERIFY(waitForTrayIcon(nullptr));

    QProcess *second = startProgram({QStringLiteral("-capture"), QStringLiteral("-d")});
    QVERIFY(finishes(second, 5000));
    QCOMPARE(second->exitCode(), 0);
    QVERIFY(!editorShown());
}

void tst_TrayProgram::segmentOfCrashedInstanceDoesNotLockOut()
{
    QVERIFY(startSingleModeSession());
    QProcess *crashed = startProgram();
    QVERIFY(waitForTrayIcon(nullptr));
    crashed->kill(); // SIGKILL: no chance to release the segment
    QVERIFY(crashed->waitForFinished(5000));
    QVERIFY(X11Session::waitFor([&] { return !session->findTrayIcon(nullptr); }));

    QProcess *next = startProgram();
    QVERIFY2(waitForTrayIcon(nullptr), "a left-over segment locked the program out");
    QCOMPARE(next->state(), QProcess::Running);

    // And the new instance holds the segment again: a third start is refused.
    QProcess *third = startProgram();
    QVERIFY(finishes(third, 5000));
    QCOMPARE(third->exitCode(), 0);
}

void tst_TrayProgram::noSystemTrayShowsMessageAndExitsWithOne()
{
    QVERIFY(startSingleModeSession(false));
    QProcess *program = startProgram();
    QString box;
    QVERIFY2(X11Session::waitFor([&] {
                 for (const X11Session::Window &w : session->windows()) {
                     if (w.name == QLatin1String("quorvane") && w.geometry.width() > 100)
                         box = w.id;
                 }
                 return !box.isEmpty();
             }),
             "no message box");
    QCOMPARE(program->state(), QProcess::Running);
    // Answer the box as a user would; the program must then end with 1.
    session->xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), box});
    session->xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    QVERIFY(finishes(program, 5000));
    QCOMPARE(program->exitCode(), 1);
}

QTEST_GUILESS_MAIN(tst_TrayProgram)
#include "tst_trayprogram.moc"

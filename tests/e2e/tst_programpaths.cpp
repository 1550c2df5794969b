// Drives the real program's user paths on a private X display with a tray
// host: the tray menu, the delayed and clipboard captures, the command line,
// the editor mode picked at each capture and the locale's translation.
#include "e2efixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <algorithm>

class tst_ProgramPaths : public E2EFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void trayMenuShowsFiveEntriesInOrder();
    void trayMenuEntriesAct_data();
    void trayMenuEntriesAct();
    void delayedCaptureWaitsTheInterval();
    void clipboardCapture_data();
    void clipboardCapture();
    void commandLine_data();
    void commandLine();
    void editorModeIsReadAtEachCapture();
    void localePicksTranslation_data();
    void localePicksTranslation();
    void waylandSessionRunsOnX_data();
    void waylandSessionRunsOnX();

private:
    bool startSession(const QVariantMap &settings, bool withWindowManager = true);
    // Starts the program with a clean locale and no secret store, so that the
    // settings dialog never waits on a keyring prompt.
    QProcess *launch(const QStringList &arguments = {},
                     const QString &lang = QStringLiteral("en_US.UTF-8"));
    bool isMapped(const QString &id);
    // Right-clicks the tray icon and waits for its menu to be mapped.
    bool openTrayMenu(QRect *menu);
    void pickFromTrayMenu(int downs);
    // The program's top-level windows: under the root, or framed by the window
    // manager (the session lists every native child as well, and with native
    // widgets those carry its name too).
    QList<X11Session::Window> topLevels();
    // The stand-alone canvas: a mapped top-level window of the program at
    // least the given size (the desktop grab, or a clipboard picture).
    bool singleEditor(X11Session::Window *found = nullptr, const QSize &least = QSize(1024, 768));
    bool mainWindow(X11Session::Window *found = nullptr);
    bool windowNamed(const QString &name, X11Session::Window *found = nullptr);
    // The dialog's native child windows inside its geometry, as the form lays them out.
    QList<X11Session::Window> childrenOf(const X11Session::Window &dialog);
    void closeSingleEditor();
    QByteArray property(const QString &id, const QString &name);
};

static bool nameIsProgram(const QString &name)
{
    // Untitled windows carry the application name, which the settings
    // dialog's Apply capitalises.
    return name.compare(QLatin1String("quorvane"), Qt::CaseInsensitive) == 0;
}

void tst_ProgramPaths::initTestCase()
{
    QVERIFY(haveTools({"Xvfb", "trayer", "xdotool", "xwininfo", "xprop", "import", "xclip"}));
}

void tst_ProgramPaths::cleanup()
{
    finishTest();
}

bool tst_ProgramPaths::startSession(const QVariantMap &values, bool withWindowManager)
{
    SessionOptions options;
    options.withWindowManager = withWindowManager;
    if (E2EFixture::startSession(values, options))
        return true;
    qWarning() << sessionError();
    return false;
}

QProcess *tst_ProgramPaths::launch(const QStringList &arguments, const QString &lang)
{
    QProcessEnvironment env = session->environmentInLocale(lang);
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=/nonexistent"));
    return session->startProcess(qEnvironmentVariable("QUORVANE_BINARY"), arguments, env);
}

bool tst_ProgramPaths::isMapped(const QString &id)
{
    QByteArray info;
    session->run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, &info);
    return info.contains("IsViewable");
}

bool tst_ProgramPaths::openTrayMenu(QRect *menu)
{
    QRect icon;
    return session->findTrayIcon(&icon) && session->openTrayMenu(icon.center(), menu);
}

void tst_ProgramPaths::pickFromTrayMenu(int downs)
{
    QStringList keys{QStringLiteral("key")};
    for (int i = 0; i < downs; ++i)
        keys << QStringLiteral("Down");
    keys << QStringLiteral("Return");
    session->xdotool(keys);
}

QList<X11Session::Window> tst_ProgramPaths::topLevels()
{
    // The root's children, or the windows a window manager frames.
    QList<X11Session::Window> result;
    for (const X11Session::Window &w : session->windows()) {
        if (w.parent.isEmpty() && !w.name.isEmpty())
            result.append(w);
    }
    return result;
}

bool tst_ProgramPaths::singleEditor(X11Session::Window *found, const QSize &least)
{
    for (const X11Session::Window &w : topLevels()) {
        if (nameIsProgram(w.name) && w.geometry.width() >= least.width() &&
            w.geometry.height() >= least.height() && isMapped(w.id)) {
            if (found)
                *found = w;
            return true;
        }
    }
    return false;
}

bool tst_ProgramPaths::mainWindow(X11Session::Window *found)
{
    // Once shown: a window manager frames it first, which moves its windows.
    for (const X11Session::Window &w : session->shownWindows()) {
        if (w.parent.isEmpty() &&
            (w.name == QLatin1String("Quorvane Plus") ||
             w.name.startsWith(QLatin1String("Quorvane Plus - ["))) &&
            w.geometry.width() > 200) {
            if (found)
                *found = w;
            return true;
        }
    }
    return false;
}

bool tst_ProgramPaths::windowNamed(const QString &name, X11Session::Window *found)
{
    for (const X11Session::Window &w : session->windows()) {
        if (w.name == name) {
            if (found)
                *found = w;
            return true;
        }
    }
    return false;
}

QList<X11Session::Window> tst_ProgramPaths::childrenOf(const X11Session::Window &dialog)
{
    QList<X11Session::Window> inside;
    for (const X11Session::Window &w : session->windows()) {
        if (w.id != dialog.id && dialog.geometry.contains(w.geometry) &&
            w.name == QLatin1String("quorvane"))
            inside.append(w);
    }
    return inside;
}

void tst_ProgramPaths::closeSingleEditor()
{
    X11Session::Window editor;
    if (!singleEditor(&editor))
        return;
    session->click(editor.geometry.center());
    session->xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
}

QByteArray tst_ProgramPaths::property(const QString &id, const QString &name)
{
    QByteArray out;
    session->run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, name}, &out);
    return out.trimmed();
}

void tst_ProgramPaths::trayMenuShowsFiveEntriesInOrder()
{
    QVERIFY(startSession({{QStringLiteral("EditorMode"), true}}));
    launch();
    QVERIFY2(waitForTrayIcon(), "the tray icon never docked");
    QRect menu;
    QVERIFY2(openTrayMenu(&menu), "no tray menu");

    // Read the menu's rows from the screen: a band of rows with dark text is
    // an entry, a band of light rows across the width is a separator line.
    QImage shot;
    QVERIFY(X11Session::waitFor([&] {
        shot = session->screenshot().copy(menu);
        return !shot.isNull() && shot.pixelColor(shot.width() / 2, shot.height() / 2) != Qt::black;
    }));
    const QColor background = shot.pixelColor(shot.width() - 4, shot.height() / 2);
    QString rows;
    for (int y = 3; y < shot.height() - 3; ++y) {
        int dark = 0;
        int differing = 0;
        for (int x = 4; x < shot.width() - 4; ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (qGray(c.rgb()) < 110)
                ++dark;
            if (c != background)
                ++differing;
        }
        rows += dark > 0                                 ? QLatin1Char('T')
                : differing > (shot.width() - 8) * 3 / 4 ? QLatin1Char('-')
                                                         : QLatin1Char(' ');
    }
    // Bands one or two blank rows apart (a mnemonic's underline) are one entry.
    rows.replace(QRegularExpression(QStringLiteral("T {1,2}(?=T)")), QStringLiteral("T"));
    const QString bands =
        rows.simplified()
            .replace(QRegularExpression(QStringLiteral("T+")), QStringLiteral("T"))
            .replace(QRegularExpression(QStringLiteral("-+")), QStringLiteral("-"))
            .remove(QLatin1Char(' '));
    QVERIFY2(bands == QLatin1String("T-TT-TT"), qPrintable(QStringLiteral("rows: ") + bands));
}

void tst_ProgramPaths::trayMenuEntriesAct_data()
{
    QTest::addColumn<int>("downs");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("Screenshot") << 1 << "editor";
    QTest::newRow("Settings") << 4 << "settings";
    QTest::newRow("Quit") << 5 << "quit";
}

void tst_ProgramPaths::trayMenuEntriesAct()
{
    QFETCH(int, downs);
    QFETCH(QString, outcome);
    QVERIFY(startSession({{QStringLiteral("EditorMode"), true}}));
    QProcess *program = launch();
    QVERIFY2(waitForTrayIcon(), "the tray icon never docked");
    QRect menu;
    QVERIFY2(openTrayMenu(&menu), "no tray menu");
    pickFromTrayMenu(downs);

    if (outcome == QLatin1String("editor")) {
        QVERIFY2(X11Session::waitFor([&] { return singleEditor(); }), "no editor");
    } else if (outcome == QLatin1String("settings")) {
        QVERIFY2(
            X11Session::waitFor([&] { return windowNamed(QStringLiteral("Quorvane v(3.0)")); }),
            "no settings dialog");
        QVERIFY(!singleEditor());
    } else {
        QVERIFY2(program->waitForFinished(5000), "Quit did not end the program");
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 0);
        return;
    }
    QCOMPARE(program->state(), QProcess::Running);
}

void tst_ProgramPaths::delayedCaptureWaitsTheInterval()
{
    QVERIFY(startSession(
        {{QStringLiteral("EditorMode"), true}, {QStringLiteral("ScreenshotDelayInterval"), 1}}));
    launch();
    QVERIFY2(waitForTrayIcon(), "the tray icon never docked");
    QRect menu;
    QVERIFY2(openTrayMenu(&menu), "no tray menu");

    QElapsedTimer clock;
    clock.start();
    pickFromTrayMenu(2);
    QVERIFY2(X11Session::waitFor([&] { return singleEditor(); }, 15000), "no editor");
    const qint64 waited = clock.elapsed();
    QVERIFY2(waited >= 1000, qPrintable(QString::number(waited)));
}

void tst_ProgramPaths::clipboardCapture_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<bool>("image");
    QTest::addColumn<bool>("windowManager");
    // The rows under a window manager first: they share one session.
    QTest::newRow("image into the single editor") << true << true << true;
    QTest::newRow("image into the main window") << false << true << true;
    QTest::newRow("text only") << true << false << true;
    QTest::newRow("image into the single editor, no window manager") << true << true << false;
}

void tst_ProgramPaths::clipboardCapture()
{
    QFETCH(bool, single);
    QFETCH(bool, image);
    QFETCH(bool, windowManager);
    QVERIFY(startSession({{QStringLiteral("EditorMode"), single}}, windowManager));
    launch();
    QVERIFY2(waitForTrayIcon(), "the tray icon never docked");

    const QColor colour(200, 120, 30);
    QString file;
    QStringList xclip{QStringLiteral("-quiet"), QStringLiteral("-selection"),
                      QStringLiteral("clipboard")};
    if (image) {
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(colour);
        file = session->configHome() + QStringLiteral("/clip.png");
        QVERIFY(picture.save(file));
        xclip << QStringLiteral("-t") << QStringLiteral("image/png");
    } else {
        file = session->configHome() + QStringLiteral("/clip.txt");
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("only some text");
    }
    xclip << QStringLiteral("-i") << file;
    // In the foreground, so the session stops it by its PID.
    session->startProcess(QStringLiteral("xclip"), xclip, session->environment());
    QVERIFY2(X11Session::waitFor([&] {
                 QByteArray targets;
                 session->run(QStringLiteral("xclip"),
                              {QStringLiteral("-o"), QStringLiteral("-selection"),
                               QStringLiteral("clipboard"), QStringLiteral("-t"),
                               QStringLiteral("TARGETS")},
                              &targets, 2000);
                 return targets.contains(image ? "image/png" : "STRING");
             }),
             "the clipboard was not filled");

    QRect menu;
    QVERIFY2(openTrayMenu(&menu), "no tray menu");
    pickFromTrayMenu(3);

    if (!image) {
        QTest::qWait(1500);
        QVERIFY(!singleEditor(nullptr, QSize(50, 50)));
        QVERIFY(!mainWindow());
        return;
    }
    if (single) {
        // The canvas takes the picture's size plus its frame, with the
        // picture at its origin; a window manager maximizes it as asked.
        X11Session::Window editor;
        QVERIFY2(X11Session::waitFor([&] { return singleEditor(&editor, QSize(300, 200)); }),
                 "no editor");
        if (windowManager)
            QCOMPARE(editor.geometry, QRect(0, 0, 1024, 768));
        else
            QVERIFY(editor.geometry.width() < 1024);
        QImage shot;
        QVERIFY(X11Session::waitFor([&] {
            shot = session->screenshot();
            return shot.pixelColor(50, 60) == colour;
        }));
        QCOMPARE(shot.pixelColor(250, 170), colour);
        QVERIFY(shot.pixelColor(600, 500) != colour);
    } else {
        X11Session::Window window;
        QVERIFY2(X11Session::waitFor([&] {
                     return mainWindow(&window) &&
                            window.name.contains(QLatin1String("clipboard_screenshot_"));
                 }),
                 "no main window with the clipboard document");
        // The document's canvas: the picture inside its one-pixel frame. The
        // window tree may list more than one window of that size while the
        // document area lays itself out; the canvas is the one showing it.
        QVERIFY(X11Session::waitFor([&] {
            const QImage shot = session->screenshot();
            for (const X11Session::Window &w : session->shownWindows()) {
                if (w.geometry.size() == QSize(302, 202) &&
                    shot.pixelColor(w.geometry.center()) == colour)
                    return true;
            }
            return false;
        }));
    }
}

void tst_ProgramPaths::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("delay");    // the delay setting, in seconds
    QTest::addColumn<bool>("delayed"); // the editor after the delay, else before it ends
    QTest::addColumn<bool>("captures");
    // A delay no start-up takes: an undelayed capture shows before it ends.
    QTest::newRow("-c") << QStringList{QStringLiteral("-c")} << 60 << false << true;
    QTest::newRow("-c -d") << QStringList{QStringLiteral("-c"), QStringLiteral("-d")} << 2 << true
                           << true;
    QTest::newRow("-d -capture") << QStringList{QStringLiteral("-d"), QStringLiteral("-capture")}
                                 << 2 << true << true;
    QTest::newRow("-d alone") << QStringList{QStringLiteral("-d")} << 2 << false << false;
}

// The order of the events, not their durations (bench/run measures those):
// the editor after the capture's own wait and after the delay, or before the
// delay could end; the program's end after its exit timer.
void tst_ProgramPaths::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, delay);
    QFETCH(bool, delayed);
    QFETCH(bool, captures);
    QVERIFY(startSession({{QStringLiteral("EditorMode"), true},
                          {QStringLiteral("ScreenshotDelayInterval"), delay}}));
    const qint64 delayEnds = delay * 1000;
    QElapsedTimer clock;
    clock.start();
    QProcess *program = launch(arguments);

    if (!captures) {
        QVERIFY2(waitForTrayIcon(), "the tray icon never docked");
        // Through the delay and a second beyond it.
        QVERIFY(!X11Session::waitFor([&] { return singleEditor(); }, 3000));
        QCOMPARE(program->state(), QProcess::Running);
        return;
    }
    QVERIFY2(
        X11Session::waitFor([&] { return singleEditor(); }, delayed ? delayEnds + 20000 : 20000),
        "no editor");
    const qint64 shown = clock.elapsed();
    // Even an undelayed capture waits its 250 ms for the screen to settle.
    if (delayed)
        QVERIFY2(shown >= delayEnds, qPrintable(QString::number(shown)));
    else
        QVERIFY2(shown >= 250 && shown < delayEnds, qPrintable(QString::number(shown)));

    closeSingleEditor();
    QVERIFY2(X11Session::waitFor([&] { return !singleEditor(); }), "the editor stayed");
    clock.restart();
    // After its exit timer's 2 s.
    QVERIFY2(program->waitForFinished(30000), "the program did not end");
    const qint64 waited = clock.elapsed();
    QVERIFY2(waited > 1500, qPrintable(QString::number(waited)));
    QCOMPARE(program->exitCode(), 0);
}

void tst_ProgramPaths::editorModeIsReadAtEachCapture()
{
    QVERIFY(startSession({})); // no EditorMode: the main window
    QProcess *program = launch();
    QVERIFY2(waitForTrayIcon(), "the tray icon never docked");
    QRect menu;

    QVERIFY(openTrayMenu(&menu));
    pickFromTrayMenu(1);
    X11Session::Window window;
    // The window may be mapped a moment before its document names it.
    QVERIFY2(X11Session::waitFor([&] {
                 return mainWindow(&window) && window.name.contains(QLatin1String("screenshot_"));
             }),
             "no main window showing the capture");
    QVERIFY(!singleEditor());
    const QString firstTitle = window.name;

    // Switch to the single editor in the settings dialog, as a user does.
    QVERIFY(openTrayMenu(&menu));
    pickFromTrayMenu(4);
    X11Session::Window dialog;
    QVERIFY2(X11Session::waitFor(
                 [&] { return windowNamed(QStringLiteral("Quorvane v(3.0)"), &dialog); }),
             "no settings dialog");
    // The dialog opens at its stored place, which the main window may cover.
    session->xdotool({QStringLiteral("windowraise"), dialog.id});
    // The first tab's first group holds the two mode buttons side by side;
    // the push buttons sit at the bottom, Apply rightmost.
    QList<X11Session::Window> radios;
    QList<X11Session::Window> buttons;
    QList<QRect> seen;
    X11Session::waitFor([&] {
        radios.clear();
        buttons.clear();
        // Its geometry settles only once it is laid out and mapped: the
        // dialog is first mapped at its fixed size, then grows to what its
        // layout needs, moving the buttons. Only a layout seen twice counts.
        windowNamed(QStringLiteral("Quorvane v(3.0)"), &dialog);
        QList<QRect> now{dialog.geometry};
        for (const X11Session::Window &w : childrenOf(dialog)) {
            const QSize s = w.geometry.size();
            if (s.height() >= 16 && s.height() <= 24 && s.width() > 100 && s.width() < 300)
                radios.append(w);
            if (s.height() >= 18 && s.height() <= 30 && s.width() >= 60 && s.width() <= 150)
                buttons.append(w);
            now.append(w.geometry);
        }
        const bool settled = now == seen;
        seen = now;
        return settled && radios.size() >= 2 && buttons.size() >= 4;
    });
    QVERIFY2(radios.size() >= 2 && buttons.size() >= 4,
             qPrintable(dialog.id + QLatin1Char(' ') + QString::number(dialog.geometry.width()) +
                        QLatin1Char('x') + QString::number(dialog.geometry.height())));
    const X11Session::Window lite = *std::min_element(
        radios.begin(), radios.end(), [](const X11Session::Window &a, const X11Session::Window &b) {
            return std::make_pair(a.geometry.y(), a.geometry.x()) <
                   std::make_pair(b.geometry.y(), b.geometry.x());
        });
    const X11Session::Window apply =
        *std::max_element(buttons.begin(), buttons.end(),
                          [](const X11Session::Window &a, const X11Session::Window &b) {
                              return std::make_pair(a.geometry.y(), a.geometry.x()) <
                                     std::make_pair(b.geometry.y(), b.geometry.x());
                          });
    session->click(lite.geometry.topLeft() + QPoint(10, lite.geometry.height() / 2));
    session->click(apply.geometry.center());
    QVERIFY2(X11Session::waitFor([&] { return !windowNamed(QStringLiteral("Quorvane v(3.0)")); }),
             "the settings dialog stayed open");

    QVERIFY(openTrayMenu(&menu));
    pickFromTrayMenu(1);
    X11Session::Window editor;
    QVERIFY2(X11Session::waitFor([&] { return singleEditor(&editor); }), "no single editor");
    // Frameless (no decorations in the Motif hints) and kept above other windows.
    const QByteArray hints = property(editor.id, QStringLiteral("_MOTIF_WM_HINTS"));
    QVERIFY2(hints.endsWith("= 0x2, 0x1, 0x0, 0x0, 0x0") || hints.contains(", 0x0, 0x0, 0x0"),
             hints.constData());
    QVERIFY2(property(editor.id, QStringLiteral("_NET_WM_STATE")).contains("_NET_WM_STATE_ABOVE"),
             "the single editor is not kept on top");
    // The main window of the earlier capture stays, with its one document.
    QVERIFY(mainWindow(&window));
    QCOMPARE(window.name, firstTitle);
    QCOMPARE(program->state(), QProcess::Running);
}

void tst_ProgramPaths::localePicksTranslation_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("toolBarTitle");
    QTest::newRow("de_DE") << "de_DE.UTF-8"
                           << "Quorvane Plus - Werkzeugleiste";
    QTest::newRow("de_AT") << "de_AT.UTF-8"
                           << "Quorvane Plus - Tool bar";
    QTest::newRow("en_US") << "en_US.UTF-8"
                           << "Quorvane Plus - Tool bar";
}

void tst_ProgramPaths::localePicksTranslation()
{
    QFETCH(QString, lang);
    QFETCH(QString, toolBarTitle);
    QVERIFY(startSession({{QStringLiteral("EditorMode"), true}}));
    QProcess *program = launch({QStringLiteral("-c")}, lang);
    // The floating tool bar is a window of its own, titled in the locale's language.
    QVERIFY2(X11Session::waitFor([&] { return singleEditor(); }, 15000), "no editor");
    QStringList titles;
    const bool found = X11Session::waitFor([&] {
        titles.clear();
        for (const X11Session::Window &w : session->windows()) {
            if (w.name.startsWith(QLatin1String("Quorvane Plus")))
                titles << w.name;
        }
        return titles.contains(toolBarTitle);
    });
    QVERIFY2(found, qPrintable(titles.join(QLatin1String(" | "))));
    QCOMPARE(program->state(), QProcess::Running);
}

void tst_ProgramPaths::waylandSessionRunsOnX_data()
{
    QTest::addColumn<QStringList>("variables");
    QTest::newRow("Wayland session") << QStringList{QStringLiteral("XDG_SESSION_TYPE=wayland")};
    QTest::newRow("Wayland session and display")
        << QStringList{QStringLiteral("XDG_SESSION_TYPE=wayland"),
                       QStringLiteral("WAYLAND_DISPLAY=wayland-quorvane-test")};
}

// A Wayland session with an X server beside it: the program starts on X
// (where it can grab the screen and dock), never trying Wayland first.
void tst_ProgramPaths::waylandSessionRunsOnX()
{
    QFETCH(QStringList, variables);
    QVERIFY(startSession({}, false));
    QProcessEnvironment env = session->environment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=/nonexistent"));
    for (const QString &variable : variables)
        env.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    // Its own process, to read what the toolkit says on the way.
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(qEnvironmentVariable("QUORVANE_BINARY"), {});
    const auto stop = qScopeGuard([&] {
        program.kill();
        program.waitForFinished(5000);
    });
    QVERIFY(program.waitForStarted(5000));
    QVERIFY2(waitForTrayIcon(), "the tray icon never docked");
    QCOMPARE(program.state(), QProcess::Running);
    // The toolkit names every platform it tries and fails on.
    const QByteArray said = program.readAllStandardError();
    QVERIFY2(!said.contains("wayland"), said.constData());
}

QTEST_GUILESS_MAIN(tst_ProgramPaths)
#include "tst_programpaths.moc"

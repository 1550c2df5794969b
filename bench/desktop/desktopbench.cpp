#include "desktopbench.h"

#include "desktopsession.h"
#include "processprobe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <cmath>

namespace {

// The desktop the captures show: bands of 32 rows, each of its own colour,
// below trayer's panel. A point of a canvas shows a band other than the one
// of the desktop behind it (the canvas is shifted down by the editor's bars),
// so the capture is seen painted when the point shows the band its canvas
// position asks for. The single editor is not shifted: its red frame is.
const int bandTop = 40;
const int bandHeight = 32;
const int bandCount = 64;
const QRgb rootColor = qRgb(0x20, 0x30, 0x40);
const QRgb frameRed = qRgb(0xff, 0x00, 0x00);

QRgb bandColor(int y)
{
    const int i = (y - bandTop) / bandHeight;
    if (y < bandTop || i >= bandCount)
        return rootColor;
    return qRgb(0x40 + i * 2, 0xa0 - i, 0x10 + i * 3);
}

// Polls (with the event loop turning, so the pipes of the started
// programs never fill) until the condition holds; the time it held, in ms
// on `clock`, or -1.
template <typename Condition>
double pollUntil(const QElapsedTimer &clock, int timeoutMs, Condition condition)
{
    while (clock.elapsed() < timeoutMs) {
        if (condition())
            return double(clock.nsecsElapsed()) / 1e6;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::usleep(500);
    }
    return -1;
}

} // namespace

const QSize DesktopBench::screenSize(3840, 2160);

DesktopBench::Startup DesktopBench::startup(Program program, bool ownDefaults)
{
    Startup result;
    DesktopSession session;
    if (!session.start(screenSize, !ownDefaults)) {
        result.error = session.error();
        return result;
    }
    XDisplay &x = session.display();
    QElapsedTimer clock;
    clock.start();
    QProcess *process = program == Program::Quorvane ? session.startQuorvane()
                        : program == Program::Floor  ? session.startFloor()
                                                     : session.startFlameshot();
    const qint64 pid = process->processId();
    if (pid <= 0) {
        result.error = QStringLiteral("did not start");
        return result;
    }
    result.toTrayMs = pollUntil(clock, 20000, [&] { return x.trayIcon(pid); });
    if (result.toTrayMs < 0) {
        result.error = QStringLiteral("no tray icon within 20 s");
        return result;
    }
    // Idle: a while after the icon, and no CPU spent for a moment.
    QElapsedTimer settle;
    settle.start();
    pollUntil(settle, 1500, [] { return false; });
    ProcessProbe::waitIdle(pid, 500);
    result.residentMB = ProcessProbe::residentMegabytes(pid);
    result.anonymousMB = ProcessProbe::residentMegabytes(pid, "RssAnon:");
    result.fileMB = ProcessProbe::residentMegabytes(pid, "RssFile:");
    result.openGl = ProcessProbe::openGlDrivers(pid);
    if (result.residentMB <= 0)
        result.error = QStringLiteral("ended before it was idle");
    return result;
}

void DesktopBench::paintDesktop(DesktopSession &session)
{
    session.display().setRootColor(rootColor);
    for (int i = 0; i < bandCount; ++i) {
        const int y = bandTop + i * bandHeight;
        session.display().showPatch(QRect(0, y, screenSize.width(), bandHeight), bandColor(y));
    }
}

// Starts the program and leaves the pointer on its docked tray icon, the
// program idle; its process id and the icon, or 0 when no icon docked
// within 20 s.
qint64 DesktopBench::startAtTrayIcon(DesktopSession &session, const QVariantMap &settings,
                                     QRect *where)
{
    XDisplay &x = session.display();
    const qint64 pid = session.startQuorvane({}, settings)->processId();
    QRect &icon = *where;
    QElapsedTimer wait;
    wait.start();
    if (pollUntil(wait, 20000, [&] { return x.trayIcon(pid, &icon); }) < 0)
        return 0;
    ProcessProbe::waitIdle(pid);
    // trayer moves its panel as the icon docks: where the icon is now.
    x.trayIcon(pid, &icon);
    x.movePointer(icon.center());
    x.sync();
    QThread::msleep(100);
    return pid;
}

DesktopBench::Capture DesktopBench::capture(bool singleMode, bool wholeScreen, Pen *pen)
{
    Capture result;
    DesktopSession session;
    if (!session.start(screenSize)) {
        result.error = session.error();
        return result;
    }
    XDisplay &x = session.display();
    if (!x.takesInput()) {
        result.error = QStringLiteral("the X server takes no client input (XTEST)");
        return result;
    }
    paintDesktop(session);
    QVariantMap settings = {{QStringLiteral("EditorMode"), singleMode}};
    if (wholeScreen) {
        settings.insert(QStringLiteral("MainWindowPosition"), QPoint(0, 0));
        settings.insert(QStringLiteral("MainWindowSize"), screenSize);
    }
    QRect icon;
    const qint64 pid = startAtTrayIcon(session, settings, &icon);
    if (pid <= 0) {
        result.error = QStringLiteral("no tray icon within 20 s");
        return result;
    }

    QElapsedTimer clock;
    clock.start();
    x.button(1, true);
    x.button(1, false);

    xcb_window_t editor = XCB_WINDOW_NONE;
    result.mappedMs = pollUntil(clock, 10000, [&] {
        for (xcb_window_t w : x.shownTopLevels(pid)) {
            const bool found = singleMode ? x.geometry(w).width() >= screenSize.width()
                                          : x.name(w).startsWith(QLatin1String("Quorvane Plus"));
            if (found) {
                editor = w;
                return true;
            }
        }
        return false;
    });
    if (result.mappedMs < 0) {
        result.error = QStringLiteral("no editor window within 10 s");
        return result;
    }
    // The canvas: the editor itself, or the native window of the picture's
    // size plus its frame inside the document.
    QRect canvas = x.geometry(editor);
    if (!singleMode) {
        const QSize size = screenSize + QSize(2, 2);
        pollUntil(clock, 10000, [&] {
            for (xcb_window_t w : x.descendants(editor)) {
                const QRect g = x.geometry(w);
                if (g.size() == size) {
                    canvas = g;
                    return true;
                }
            }
            return false;
        });
    }
    const QPoint probe = singleMode ? canvas.topLeft() + QPoint(0, 1000)
                                    : canvas.topLeft() + QPoint(1 + 200, 1 + 200);
    const QRgb painted = singleMode ? frameRed : bandColor(200);
    if (!singleMode && bandColor(probe.y()) == painted) {
        result.error = QStringLiteral("the canvas lies where its picture would not show");
        return result;
    }
    result.paintedMs = pollUntil(clock, 10000, [&] { return x.pixel(probe) == painted; });
    if (result.paintedMs < 0)
        result.paintedMs = 0;

    if (pen && !singleMode) {
        ProcessProbe::waitIdle(pid);
        *pen = drag(session, pid, qint64(editor), QStringLiteral("ctrl+6"));
    }
    return result;
}

DesktopBench::Capture DesktopBench::captureOverMainWindow()
{
    Capture result;
    DesktopSession session;
    if (!session.start(screenSize, true, true)) {
        result.error = session.error();
        return result;
    }
    XDisplay &x = session.display();
    if (!x.takesInput()) {
        result.error = QStringLiteral("the X server takes no client input (XTEST)");
        return result;
    }
    paintDesktop(session);
    QRect icon;
    const qint64 pid = startAtTrayIcon(session, {{QStringLiteral("EditorMode"), false}}, &icon);
    if (pid <= 0) {
        result.error = QStringLiteral("no tray icon within 20 s");
        return result;
    }
    x.button(1, true);
    x.button(1, false);
    // The main window's own X window is somewhere below its frame.
    xcb_window_t client = XCB_WINDOW_NONE, frame = XCB_WINDOW_NONE;
    QElapsedTimer wait;
    wait.start();
    if (pollUntil(wait, 30000, [&] {
            for (xcb_window_t w : x.descendants(x.root())) {
                if (x.pid(w) == pid && x.isViewable(w) &&
                    x.name(w).startsWith(QLatin1String("Quorvane Plus"))) {
                    client = w;
                    frame = x.topLevelOf(w);
                    return true;
                }
            }
            return false;
        }) < 0) {
        result.error = QStringLiteral("no main window from the first click");
        return result;
    }
    ProcessProbe::waitIdle(pid, 500);
    ProcessProbe::waitIdle(pid);
    x.movePointer(icon.center());
    x.sync();
    QThread::msleep(100);

    QElapsedTimer clock;
    clock.start();
    x.button(1, true);
    x.button(1, false);
    result.offScreenMs = pollUntil(clock, 10000, [&] { return !x.isViewable(frame); });
    if (result.offScreenMs < 0) {
        result.error = QStringLiteral("the main window never left the screen");
        return result;
    }
    // A window manager may give the window a new frame when it comes back.
    result.mappedMs = pollUntil(clock, 10000, [&] { return x.isViewable(client); });
    if (result.mappedMs < 0) {
        result.error = QStringLiteral("the main window never came back");
        return result;
    }
    return result;
}

DesktopBench::Pen DesktopBench::flameshotPen()
{
    Pen result;
    DesktopSession session;
    if (!session.start(screenSize)) {
        result.error = session.error();
        return result;
    }
    XDisplay &x = session.display();
    paintDesktop(session);
    session.startFlameshot({QStringLiteral("gui")});
    // Its capture view covers the screen; whoever owns it is measured.
    xcb_window_t view = XCB_WINDOW_NONE;
    qint64 pid = 0;
    QElapsedTimer clock;
    clock.start();
    const double shown = pollUntil(clock, 20000, [&] {
        for (xcb_window_t w : x.children(x.root())) {
            if (x.isViewable(w) && x.geometry(w).size() == screenSize) {
                view = w;
                pid = x.pid(w);
                return pid > 0;
            }
        }
        return false;
    });
    if (shown < 0) {
        result.error = QStringLiteral("no capture view within 20 s");
        return result;
    }
    ProcessProbe::waitIdle(pid);
    result = drag(session, pid, qint64(view), QStringLiteral("p"));
    session.x11().key(QStringLiteral("Escape"));
    return result;
}

QVector<QPoint> DesktopBench::path() const
{
    // Across most of the screen in a wave, some 6 px a step: well inside
    // both programs' canvas, away from their bars.
    QVector<QPoint> points;
    for (int i = 0; i <= moves; ++i) {
        const double t = double(i) / moves;
        points.append(QPoint(600 + int(2600 * t), 1300 + int(300 * std::sin(t * 8 * M_PI))));
    }
    return points;
}

DesktopBench::Pen DesktopBench::drag(DesktopSession &session, qint64 pid, qint64 window,
                                     const QString &pickKeys)
{
    Pen result;
    XDisplay &x = session.display();
    X11Session &x11 = session.x11();
    const QString id = QStringLiteral("0x") + QString::number(window, 16);
    x11.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
    x11.xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), pickKeys});
    ProcessProbe::waitIdle(pid);

    const QVector<QPoint> points = path();
    QVector<QRgb> before;
    for (int i = 0; i < points.size(); i += points.size() / 20)
        before.append(x.pixel(points.at(i)));

    x.movePointer(points.constFirst());
    x.button(1, true);
    x.sync();
    ProcessProbe::waitIdle(pid);

    // One xdotool run, one mousemove per step, paced like a mouse.
    QStringList commands;
    const QString pause = QString::number(moveIntervalMs / 1000.0, 'f', 3);
    for (int i = 1; i < points.size(); ++i)
        commands << QStringLiteral("mousemove") << QString::number(points.at(i).x())
                 << QString::number(points.at(i).y()) << QStringLiteral("sleep") << pause;
    commands.removeLast();
    commands.removeLast();

    const qint64 server = x11.serverPid();
    const double cpu0 = ProcessProbe::cpuSeconds(pid);
    const double server0 = ProcessProbe::cpuSeconds(server);
    QElapsedTimer clock;
    clock.start();
    if (x11.run(QStringLiteral("xdotool"), commands, nullptr, 120000) != 0) {
        result.error = QStringLiteral("xdotool failed");
        return result;
    }
    // Every move handled: until the program has nothing left to do.
    ProcessProbe::waitIdle(pid, 200);
    const double cpu1 = ProcessProbe::cpuSeconds(pid);
    const double server1 = ProcessProbe::cpuSeconds(server);
    result.wallMs = double(clock.elapsed());
    x.button(1, false);
    x.sync();
    ProcessProbe::waitIdle(pid);

    if (cpu0 < 0 || cpu1 < 0) {
        result.error = QStringLiteral("the program ended during the drag");
        return result;
    }
    result.cpuPerMoveUs = (cpu1 - cpu0) * 1e6 / moves;
    result.serverPerMoveUs = (server1 - server0) * 1e6 / moves;
    int changed = 0;
    for (int i = 0, k = 0; i < points.size() && k < before.size(); i += points.size() / 20, ++k)
        changed += x.pixel(points.at(i)) != before.at(k);
    result.drawn = changed >= before.size() / 2;
    result.openGl = ProcessProbe::openGlDrivers(pid);
    return result;
}

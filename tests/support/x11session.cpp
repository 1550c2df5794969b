#include "x11session.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

namespace {

// The ids in an xprop answer such as "NAME: window id # 0x400003, 0x600018".
QStringList windowIds(const QByteArray &xpropOutput)
{
    static const QRegularExpression idPattern(QStringLiteral("0x[0-9a-f]+"));
    const QString text = QString::fromLatin1(xpropOutput);
    const qsizetype values = text.indexOf(QLatin1Char('#'));
    QStringList ids;
    if (values < 0)
        return ids;
    for (auto it = idPattern.globalMatch(text, values); it.hasNext();)
        ids.append(it.next().captured());
    return ids;
}

// Asks the process to end, and makes it if it does not.
void end(QProcess *process)
{
    if (process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(3000)) {
        process->kill();
        process->waitForFinished(2000);
    }
}

} // namespace

X11Session::X11Session(QObject *parent) : QObject(parent) {}

X11Session::~X11Session()
{
    stop();
}

bool X11Session::start(const QSize &screen, bool withTray, const QStringList &serverArguments,
                       bool withWindowManager)
{
    m_xvfb = new QProcess(this);
    m_xvfb->setProcessChannelMode(QProcess::SeparateChannels);
    const QString geometry = QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
    m_xvfb->start(
        QStringLiteral("Xvfb"),
        QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), geometry, QStringLiteral("-nolisten"),
                    QStringLiteral("tcp")} +
            // Monitors set up by a client go when the server
            // resets, as it does when its last client leaves.
            (m_monitors.isEmpty() ? QStringList() : QStringList{QStringLiteral("-noreset")}) +
            serverArguments);
    if (!m_xvfb->waitForStarted(5000)) {
        m_error = QStringLiteral("Xvfb did not start");
        return false;
    }
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    while (!number.contains('\n') && clock.elapsed() < 10000) {
        m_xvfb->waitForReadyRead(100);
        number += m_xvfb->readAllStandardOutput();
        if (m_xvfb->state() == QProcess::NotRunning)
            break;
    }
    if (!number.contains('\n')) {
        m_error = QStringLiteral("Xvfb gave no display number: ") +
                  QString::fromLocal8Bit(m_xvfb->readAllStandardError());
        return false;
    }
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    if (!setUpMonitors())
        return false;

    // First, so that it manages every window that comes after, trayer's too.
    if (withWindowManager && !startWindowManager())
        return false;

    if (withTray) {
        m_tray = startProcess(
            QStringLiteral("trayer"),
            {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
             QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
             QStringLiteral("--height"), QStringLiteral("32"), QStringLiteral("--SetDockType"),
             // A panel to a window manager: no frame, never focused, and
             // no strut, so that maximized windows still cover the screen.
             m_windowManager ? QStringLiteral("true") : QStringLiteral("false"),
             QStringLiteral("--transparent"), QStringLiteral("false")},
            environment());
        m_programs.removeAll(m_tray);
        // The tray selection is owned once trayer has mapped its panel.
        if (!waitFor([this] {
                const QList<Window> all = windows();
                return std::any_of(all.begin(), all.end(), [](const Window &w) {
                    return w.name == QLatin1String("panel");
                });
            })) {
            m_error = QStringLiteral("trayer did not appear");
            return false;
        }
    }
    return true;
}

bool X11Session::setUpMonitors()
{
    for (int i = 0; i < m_monitors.size(); ++i) {
        const QRect &m = m_monitors.at(i);
        // About 96 dpi: some window managers skip monitors of no physical size.
        const QString geometry = QStringLiteral("%1/%2x%3/%4+%5+%6")
                                     .arg(m.width())
                                     .arg(m.width() * 254 / 960)
                                     .arg(m.height())
                                     .arg(m.height() * 254 / 960)
                                     .arg(m.x())
                                     .arg(m.y());
        QByteArray output;
        if (run(QStringLiteral("xrandr"),
                {QStringLiteral("--setmonitor"), QStringLiteral("M%1").arg(i + 1), geometry,
                 // The first takes the screen's one output, which would
                 // otherwise stay a monitor of its own over the others.
                 i == 0 ? QStringLiteral("screen") : QStringLiteral("none")},
                &output) != 0) {
            m_error = QStringLiteral("xrandr refused monitor %1: ").arg(geometry) +
                      QString::fromLocal8Bit(output);
            return false;
        }
    }
    return true;
}

bool X11Session::startWindowManager()
{
    struct Manager
    {
        const char *program;
        QStringList arguments;
        const char *name; // as it names itself on the root window
    };
    const QList<Manager> managers = {
        {"openbox", {QStringLiteral("--sm-disable")}, "Openbox"},
        {"xfwm4",
         {QStringLiteral("--compositor=off"), QStringLiteral("--sm-client-disable")},
         "Xfwm4"},
        {"metacity",
         {QStringLiteral("--no-composite"), QStringLiteral("--sm-disable")},
         "Metacity"},
        {"kwin_x11", {}, "KWin"},
    };
    const auto known = std::find_if(managers.begin(), managers.end(), [this](const Manager &m) {
        return m_windowManagerProgram == QLatin1String(m.program);
    });
    if (known == managers.end()) {
        m_error = QStringLiteral("no way known to start ") + m_windowManagerProgram;
        return false;
    }
    if (QStandardPaths::findExecutable(m_windowManagerProgram).isEmpty()) {
        m_error =
            m_windowManagerProgram + QStringLiteral(" is missing (scripts/setup installs it)");
        return false;
    }
    QProcessEnvironment env = environment();
    // Its caches, settings and logs stay in the session's folder too.
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.path() + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.path() + QStringLiteral("/data"));
    env.remove(QStringLiteral("SESSION_MANAGER"));
    // metacity reads its settings through GSettings, xfwm4 through xfconf:
    // defaults from memory, nothing written to a shared store.
    env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    // kwin draws without compositing, as the others here: screenshots of
    // the root show what the windows hold.
    env.insert(QStringLiteral("KWIN_COMPOSE"), QStringLiteral("N"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (m_windowManagerProgram == QLatin1String("xfwm4")) {
        // xfwm4 takes its settings from xfconfd, started on a session bus:
        // a bus of this session's own, stopped with it.
        QProcess *bus = startProcess(QStringLiteral("dbus-daemon"),
                                     {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                      QStringLiteral("--print-address")},
                                     env);
        QByteArray address;
        waitFor([&] {
            bus->waitForReadyRead(100);
            address += bus->readAllStandardOutput();
            return address.contains('\n') || bus->state() != QProcess::Running;
        });
        if (!address.contains('\n')) {
            m_error = QStringLiteral("no session bus for xfwm4");
            return false;
        }
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QString::fromLatin1(address.trimmed()));
        env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    }
    m_windowManager = startProcess(m_windowManagerProgram, known->arguments, env);
    m_programs.removeAll(m_windowManager);
    // Each names itself on the root window once it holds the WM selection
    // and redirects the root's map requests. On a loaded machine one may
    // give up while the new server still settles: it gets one more start.
    const QString name = QLatin1String(known->name);
    int restarts = 1;
    if (!waitFor(
            [&] {
                if (m_windowManager->state() != QProcess::Running) {
                    if (restarts-- <= 0)
                        return false;
                    m_windowManager = startProcess(m_windowManagerProgram, known->arguments, env);
                    m_programs.removeAll(m_windowManager);
                    return false;
                }
                return windowManagerName() == name;
            },
            40000)) {
        m_error = m_windowManagerProgram + QStringLiteral(" did not take over the display");
        return false;
    }
    return true;
}

QString X11Session::windowManagerName()
{
    QByteArray check;
    if (run(QStringLiteral("xprop"),
            {QStringLiteral("-root"), QStringLiteral("-notype"),
             QStringLiteral("_NET_SUPPORTING_WM_CHECK")},
            &check) != 0)
        return QString();
    static const QRegularExpression idPattern(QStringLiteral("window id # (0x[0-9a-f]+)"));
    const QRegularExpressionMatch id = idPattern.match(QString::fromLatin1(check));
    if (!id.hasMatch())
        return QString();
    QByteArray name;
    if (run(QStringLiteral("xprop"),
            {QStringLiteral("-id"), id.captured(1), QStringLiteral("-notype"),
             QStringLiteral("_NET_WM_NAME")},
            &name) != 0)
        return QString();
    static const QRegularExpression namePattern(QStringLiteral("= \"([^\"]*)\""));
    return namePattern.match(QString::fromUtf8(name)).captured(1);
}

qint64 X11Session::serverPid() const
{
    return m_xvfb ? m_xvfb->processId() : 0;
}

QString X11Session::configHome() const
{
    return m_home.path() + QStringLiteral("/config");
}

QString X11Session::settingsFile() const
{
    return configHome() + QStringLiteral("/Olvenmark Works/Quorvane.conf");
}

void X11Session::writeSettings(const QVariantMap &values)
{
    QDir().mkpath(configHome());
    QSettings settings(settingsFile(), QSettings::IniFormat);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        settings.setValue(it.key(), it.value());
}

QProcessEnvironment X11Session::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // A bus that is not there: without any address libdbus would autolaunch
    // one on the display, with a keyring that asks for a password, none of
    // which this session started or could stop.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + m_home.path() + QStringLiteral("/no-bus"));
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
    env.insert(QStringLiteral("QUORVANE_INSTANCE_KEY"),
               QStringLiteral("quorvane-test-") + m_display + QLatin1Char('-') +
                   QString::number(QCoreApplication::applicationPid()));
    return env;
}

QProcess *X11Session::startProcess(const QString &program, const QStringList &arguments,
                                   const QProcessEnvironment &env)
{
    auto *process = new QProcess(this);
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(program, arguments);
    process->waitForStarted(5000);
    m_programs.append(process);
    return process;
}

QProcess *X11Session::startProgram(const QStringList &arguments, const QProcessEnvironment &extra)
{
    QProcessEnvironment env = environment();
    const QStringList keys = extra.keys();
    for (const QString &key : keys)
        env.insert(key, extra.value(key));
    return startProcess(qEnvironmentVariable("QUORVANE_BINARY"), arguments, env);
}

int X11Session::run(const QString &program, const QStringList &arguments, QByteArray *output,
                    int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return -1;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

int X11Session::xdotool(const QStringList &arguments, QByteArray *output)
{
    return run(QStringLiteral("xdotool"), arguments, output);
}

QImage X11Session::screenshot()
{
    QByteArray png;
    run(QStringLiteral("import"),
        {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")}, &png);
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32);
}

QList<X11Session::Window> X11Session::windows()
{
    QByteArray tree;
    run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}, &tree);
    // 0x400007 "name": ("res" "Class")  32x32+0+0  +1240+0
    static const QRegularExpression line(QStringLiteral(
        R"re(^\s*(0x[0-9a-f]+) (?:"([^"]*)"|\(has no name\)).*?\s(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+([+-]-?\d+)([+-]-?\d+)\s*$)re"));
    QList<Window> result;
    // The tree nests by indentation: the root's children stand at 5 blanks,
    // each level below 3 more.
    QList<QPair<int, QString>> open;
    for (const QByteArray &raw : tree.split('\n')) {
        const QString text = QString::fromUtf8(raw);
        const QRegularExpressionMatch m = line.match(text);
        if (!m.hasMatch())
            continue;
        const int indent = int(text.indexOf(QLatin1String("0x")));
        while (!open.isEmpty() && open.constLast().first >= indent)
            open.removeLast();
        Window w;
        w.id = m.captured(1);
        w.name = m.captured(2);
        w.geometry = QRect(m.captured(5).toInt(), m.captured(6).toInt(), m.captured(3).toInt(),
                           m.captured(4).toInt());
        if (!open.isEmpty())
            w.parent = open.constLast().second;
        open.append({indent, w.id});
        result.append(w);
    }
    // A window manager's frames stand between the root and the windows it
    // manages: those count as top-level windows all the same.
    if (m_windowManager) {
        QByteArray list;
        run(QStringLiteral("xprop"),
            {QStringLiteral("-root"), QStringLiteral("-notype"),
             QStringLiteral("_NET_CLIENT_LIST")},
            &list);
        const QStringList ids = windowIds(list);
        const QSet<QString> managed(ids.begin(), ids.end());
        for (Window &w : result) {
            if (managed.contains(w.id))
                w.parent.clear();
        }
    }
    return result;
}

QList<X11Session::Window> X11Session::shownWindows()
{
    QByteArray ids;
    run(QStringLiteral("xdotool"),
        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
         QStringLiteral("quorvane")},
        &ids);
    QSet<QString> shown;
    for (const QByteArray &id : ids.split('\n')) {
        bool ok = false;
        const qulonglong value = id.trimmed().toULongLong(&ok);
        if (ok)
            shown.insert(QStringLiteral("0x") + QString::number(value, 16));
    }
    QList<Window> result = windows();
    result.erase(std::remove_if(result.begin(), result.end(),
                                [&](const Window &w) { return !shown.contains(w.id); }),
                 result.end());
    return result;
}

bool X11Session::openTrayMenu(const QPoint &icon, QRect *menu)
{
    const QList<Window> before = shownWindows();
    click(icon, 3);
    return waitFor([&] {
        for (const Window &w : shownWindows()) {
            const QSize size = w.geometry.size();
            if (!w.parent.isEmpty() || size.width() <= 80 || size.width() >= 600 ||
                size.height() <= 50 || size.height() >= 400)
                continue;
            if (std::any_of(before.begin(), before.end(),
                            [&](const Window &b) { return b.id == w.id; }))
                continue;
            if (menu)
                *menu = w.geometry;
            return true;
        }
        return false;
    });
}

bool X11Session::findWindow(const QString &name, Window *found)
{
    for (const Window &w : shownWindows()) {
        if (w.parent.isEmpty() && w.name == name) {
            if (found)
                *found = w;
            return true;
        }
    }
    return false;
}

bool X11Session::waitUntilSettled(Window *window, int timeoutMs)
{
    QRect last;
    int same = 0;
    return waitFor(
        [&] {
            const QList<Window> shown = shownWindows();
            const auto it = std::find_if(shown.begin(), shown.end(),
                                         [&](const Window &w) { return w.id == window->id; });
            if (it == shown.end()) {
                same = 0;
                return false;
            }
            same = it->geometry == last ? same + 1 : 0;
            last = it->geometry;
            *window = *it;
            return same >= 3;
        },
        timeoutMs);
}

QList<QRect> X11Session::toolBarButtons(const QString &barName)
{
    const QList<Window> all = shownWindows();
    QString bar;
    for (const Window &w : all) {
        if (w.parent.isEmpty() && w.name == barName)
            bar = w.id;
    }
    QList<QRect> buttons;
    if (bar.isEmpty())
        return buttons;
    for (const Window &w : all) {
        if (w.parent == bar && w.geometry.width() >= 16)
            buttons.append(w.geometry);
    }
    std::sort(buttons.begin(), buttons.end(),
              [](const QRect &a, const QRect &b) { return a.x() < b.x(); });
    return buttons;
}

QString X11Session::clipboardText()
{
    QByteArray text;
    if (run(QStringLiteral("xclip"),
            {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")},
            &text, 3000) != 0)
        return QString();
    return QString::fromUtf8(text);
}

bool X11Session::findTrayIcon(QRect *where)
{
    // trayer reparents each docked icon into a socket of its "panel" window;
    // the icon is the program's own small window inside the panel.
    // Only once it is viewable: the tree lists it as soon as it is
    // reparented, and a click before it is mapped reaches no icon.
    QRect panel;
    for (const Window &w : windows()) {
        if (w.name == QLatin1String("panel"))
            panel = w.geometry;
    }
    if (panel.isNull())
        return false;
    for (const Window &w : shownWindows()) {
        if (w.name == QLatin1String("quorvane") && w.geometry.width() <= 64 &&
            w.geometry.height() <= 64 && panel.contains(w.geometry)) {
            if (where)
                *where = w.geometry;
            return true;
        }
    }
    return false;
}

void X11Session::click(const QPoint &at, int button)
{
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
             QStringLiteral("click"), QString::number(button)});
}

void X11Session::drag(const QPoint &from, const QPoint &to, int steps)
{
    xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
             QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int i = 1; i <= steps; ++i) {
        const QPoint p = from + (to - from) * i / steps;
        xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    }
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

void X11Session::mouseDown(const QPoint &at, int button)
{
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
             QStringLiteral("mousedown"), QString::number(button)});
}

void X11Session::mouseUp(int button)
{
    xdotool({QStringLiteral("mouseup"), QString::number(button)});
}

void X11Session::typeText(const QString &text)
{
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("10"), text});
}

void X11Session::key(const QString &keys)
{
    xdotool(QStringList{QStringLiteral("key")} + keys.split(QLatin1Char(' '), Qt::SkipEmptyParts));
}

QRect X11Session::frameGeometry(const Window &window)
{
    QByteArray out;
    run(QStringLiteral("xprop"),
        {QStringLiteral("-id"), window.id, QStringLiteral("-notype"),
         QStringLiteral("_NET_FRAME_EXTENTS")},
        &out);
    // _NET_FRAME_EXTENTS = left, right, top, bottom
    static const QRegularExpression extents(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"));
    const QRegularExpressionMatch m = extents.match(QString::fromLatin1(out));
    if (!m.hasMatch())
        return window.geometry;
    return window.geometry.adjusted(-m.captured(1).toInt(), -m.captured(3).toInt(),
                                    m.captured(2).toInt(), m.captured(4).toInt());
}

QStringList X11Session::stackingOrder()
{
    QByteArray out;
    run(QStringLiteral("xprop"),
        {QStringLiteral("-root"), QStringLiteral("-notype"),
         QStringLiteral("_NET_CLIENT_LIST_STACKING")},
        &out);
    return windowIds(out);
}

QString X11Session::transientFor(const QString &id)
{
    QByteArray out;
    run(QStringLiteral("xprop"),
        {QStringLiteral("-id"), id, QStringLiteral("-notype"), QStringLiteral("WM_TRANSIENT_FOR")},
        &out);
    return windowIds(out).value(0);
}

void X11Session::focusWindow(const QString &id)
{
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
}

bool X11Session::hasFocus(const QString &id)
{
    QByteArray out;
    if (xdotool({QStringLiteral("getwindowfocus")}, &out) != 0)
        return false;
    bool ok = false;
    const qulonglong value = out.trimmed().toULongLong(&ok);
    if (!ok)
        return false;
    QString focused = QStringLiteral("0x") + QString::number(value, 16);
    const QList<Window> all = windows();
    while (!focused.isEmpty() && focused != id) {
        const auto up =
            std::find_if(all.begin(), all.end(), [&](const Window &w) { return w.id == focused; });
        focused = up == all.end() ? QString() : up->parent;
    }
    return focused == id;
}

bool X11Session::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (condition())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(50);
    }
    return condition();
}

QString X11Session::keepScreenshot(const QString &name)
{
    const QString dir =
        qEnvironmentVariable("QUORVANE_BUILD_DIR") + QStringLiteral("/e2e-screenshots");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    screenshot().save(path);
    return path;
}

bool X11Session::stopPrograms()
{
    for (QProcess *p : std::as_const(m_programs))
        end(p);
    qDeleteAll(m_programs);
    m_programs.clear();
    // The server destroys a client's windows once its connection is gone.
    return waitFor([this] { return shownWindows().isEmpty(); }, 5000);
}

bool X11Session::clearSettings()
{
    QDir config(configHome());
    return (!config.exists() || config.removeRecursively()) && QDir().mkpath(configHome());
}

void X11Session::stop()
{
    QList<QProcess *> all = m_programs;
    if (m_tray)
        all.append(m_tray);
    if (m_windowManager)
        all.append(m_windowManager);
    if (m_xvfb)
        all.append(m_xvfb);
    for (QProcess *p : std::as_const(all))
        end(p);
    qDeleteAll(all);
    m_programs.clear();
    m_tray = nullptr;
    m_windowManager = nullptr;
    m_xvfb = nullptr;
}

QList<X11Session::Window> X11Session::childrenOf(const QList<Window> &shown, const QString &parent)
{
    QList<Window> result;
    for (const Window &w : shown) {
        if (w.parent == parent)
            result.append(w);
    }
    std::sort(result.begin(), result.end(), [](const Window &l, const Window &r) {
        return l.geometry.y() != r.geometry.y() ? l.geometry.y() < r.geometry.y()
                                                : l.geometry.x() < r.geometry.x();
    });
    return result;
}

QProcessEnvironment X11Session::environmentInLocale(const QString &lang) const
{
    QProcessEnvironment env = environment();
    const QStringList keys = env.keys();
    for (const QString &key : keys) {
        if (key.startsWith(QLatin1String("LC_")))
            env.remove(key);
    }
    env.remove(QStringLiteral("LANGUAGE"));
    env.insert(QStringLiteral("LANG"), lang);
    return env;
}

#ifndef X11SESSION_H
#define X11SESSION_H

#include <functional>
#include <QImage>
#include <QList>
#include <QObject>
#include <QProcessEnvironment>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

class QProcess;

// A private X display for end-to-end tests: its own Xvfb (display number
// chosen by the server through -displayfd), optionally trayer as the system
// tray host, and the programs a test starts on it. Everything it started is
// stopped by PID when it goes; nothing else is touched.
class X11Session : public QObject
{
    Q_OBJECT
public:
    struct Window
    {
        QString id; // as xwininfo prints it, "0x..."
        QString name;
        QRect geometry; // absolute
        QString parent; // the enclosing window's id; the root's children have none
    };

    explicit X11Session(QObject *parent = nullptr);
    ~X11Session() override;

    // `serverArguments` go to Xvfb after the screen's. With a window manager
    // the one setWindowManager() named runs on the display (openbox unless
    // told otherwise), and start() returns once it manages it.
    bool start(const QSize &screen = QSize(1280, 800), bool withTray = true,
               const QStringList &serverArguments = {}, bool withWindowManager = false);
    // "openbox", "xfwm4", "metacity" or "kwin_x11"; before start().
    void setWindowManager(const QString &program) { m_windowManagerProgram = program; }
    QString windowManagerProgram() const { return m_windowManagerProgram; }
    // Monitors laid out on the one X screen (xrandr --setmonitor) before any
    // other client comes; before start().
    void setMonitors(const QList<QRect> &monitors) { m_monitors = monitors; }
    bool hasWindowManager() const { return m_windowManager != nullptr; }
    QString display() const { return m_display; }
    QString error() const { return m_error; }
    // The X server's process, for what it spends on a program's behalf.
    qint64 serverPid() const;
    // Settings, home and runtime folders private to this session.
    QString configHome() const;
    // The program's settings file in this session, and values written into it.
    QString settingsFile() const;
    void writeSettings(const QVariantMap &values);

    // The environment for programs on this display (the test's own offscreen
    // platform is not passed on).
    QProcessEnvironment environment() const;
    // The same, with only `lang` naming the locale (no LC_* or LANGUAGE).
    QProcessEnvironment environmentInLocale(const QString &lang) const;

    // Starts the program under test (QUORVANE_BINARY) with the arguments.
    QProcess *startProgram(const QStringList &arguments = {},
                           const QProcessEnvironment &extra = QProcessEnvironment());
    QProcess *startProcess(const QString &program, const QStringList &arguments,
                           const QProcessEnvironment &env);

    // Runs a command on the display to completion; returns its exit code.
    int run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr,
            int timeoutMs = 10000);
    int xdotool(const QStringList &arguments, QByteArray *output = nullptr);

    QImage screenshot();
    QList<Window> windows();
    // The program's windows that are mapped and viewable (xwininfo also
    // lists the hidden ones, such as a menu that was closed).
    QList<Window> shownWindows();
    // The first shown top-level window of that name.
    bool findWindow(const QString &name, Window *found = nullptr);
    // Waits until the window has stayed in one place for a moment (a window
    // manager may move it there in steps, as openbox does when it restores
    // a minimized window) and updates its geometry.
    bool waitUntilSettled(Window *window, int timeoutMs = 5000);
    // The buttons of a tool bar window, left to right: its shown child
    // windows, without the narrow separators.
    QList<QRect> toolBarButtons(const QString &barName);
    // Of `shown`, the windows whose parent is `parent`, top to bottom, then
    // left to right.
    static QList<Window> childrenOf(const QList<Window> &shown, const QString &parent);
    // The text the X clipboard holds; null when nobody offers text.
    QString clipboardText();
    // The tray icon docked in trayer: the mapped child of trayer's panel.
    bool findTrayIcon(QRect *where);
    // Opens the tray icon's menu with a right click at `icon` and waits for
    // it: a new top-level window of the program's, of a menu's size.
    bool openTrayMenu(const QPoint &icon, QRect *menu = nullptr);
    // Clicks with the left button at a point.
    void click(const QPoint &at, int button = 1);
    // Drags with one mousemove per step.
    void drag(const QPoint &from, const QPoint &to, int steps = 10);
    void mouseDown(const QPoint &at, int button = 1);
    void mouseUp(int button = 1);
    // Types text into the window holding the keyboard focus.
    void typeText(const QString &text);
    // Presses keys given in xdotool's names ("Escape", "Down", "ctrl+a").
    void key(const QString &keys);
    // What the window manager tells of the windows it manages: a window's
    // frame (its client geometry where it has none), the managed windows
    // from the bottom of the stack to the top, and the window a window is
    // transient for (empty for none).
    QRect frameGeometry(const Window &window);
    QStringList stackingOrder();
    QString transientFor(const QString &id);

    // Gives a window the keyboard focus, as a window manager would.
    void focusWindow(const QString &id);
    // Whether the keyboard focus is in the window or one of its descendants.
    bool hasFocus(const QString &id);

    // Polls the condition until it holds or the time is up.
    static bool waitFor(const std::function<bool()> &condition, int timeoutMs = 10000);

    // Saves a screenshot for a failing test beside the build tree.
    QString keepScreenshot(const QString &name);

    // Stops what startProcess() started, keeping the server, the tray host
    // and the window manager, and waits until nothing of the program's is
    // left on the display: the next program meets a display as fresh.
    bool stopPrograms();
    // Empties the settings folder, so that the next program starts with a
    // fresh store.
    bool clearSettings();

    void stop();

private:
    bool startWindowManager();
    bool setUpMonitors();
    // The name the running window manager gives itself; empty with none.
    QString windowManagerName();

    QProcess *m_xvfb = nullptr;
    QProcess *m_tray = nullptr;
    QProcess *m_windowManager = nullptr;
    QList<QProcess *> m_programs;
    QString m_windowManagerProgram = QStringLiteral("openbox");
    QList<QRect> m_monitors;
    QTemporaryDir m_home;
    QString m_display;
    QString m_error;
};

#endif // X11SESSION_H

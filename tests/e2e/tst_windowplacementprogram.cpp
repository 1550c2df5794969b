// Drives the real program under a window manager and measures where its
// windows open: the settings dialog and the floating tool bar come back
// exactly where they were left, a place stored off every screen opens them
// on one, and the main window is moved only when too little of it shows.
#include "e2efixture.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QtTest>

#include <algorithm>

namespace {

const char settingsTitle[] = "Quorvane v(3.0)";
const char barTitle[] = "Quorvane Plus - Tool bar";

// What a user needs of a window to take hold of it: this much of its title
// bar on the screen, and all of the title bar's height.
constexpr int usableWidth = 100;

} // namespace

class tst_WindowPlacementProgram : public E2EFixture
{
    Q_OBJECT
public:
    enum Kind
    {
        SettingsDialog,
        ToolBar
    };
    Q_ENUM(Kind)

private slots:
    void initTestCase();
    void cleanup();

    void comesBackWhereItWasLeft_data();
    void comesBackWhereItWasLeft();
    void storedOffScreenOpensOnScreen_data();
    void storedOffScreenOpensOnScreen();
    void mainWindowMovedOnlyWhenTooLittleShows_data();
    void mainWindowMovedOnlyWhenTooLittleShows();
    void mainWindowOpensWholeOnAScaledScreen();

private:
    bool startOnScreen(const QSize &screen, const QVariantMap &settings);
    bool startProgramInTray();
    // Opens the window of that kind as a user does and waits until the
    // window manager shows it; closes it so that it stores its place.
    bool open(Kind kind, X11Session::Window *window);
    // A tray click in the main window's mode, and the window it shows.
    bool openMainWindow(X11Session::Window *window);
    bool close(Kind kind, const X11Session::Window &window);
    bool shown(const QString &name, X11Session::Window *window);
    // The window's title bar: the top of its frame, above its contents.
    QRect titleBar(const X11Session::Window &window);
    // Whether a user can take hold of the title bar on the screen.
    bool reachable(const X11Session::Window &window);
    // The place a window asked the window manager for.
    QPoint requestedPosition(const QString &id);

    QRect trayIcon;
    QRect screenRect;
};

void tst_WindowPlacementProgram::initTestCase()
{
    QVERIFY(haveTools({"Xvfb", "trayer", "openbox", "xdotool", "xwininfo", "xprop"}));
}

void tst_WindowPlacementProgram::cleanup()
{
    finishTest();
}

bool tst_WindowPlacementProgram::startOnScreen(const QSize &screen, const QVariantMap &settings)
{
    screenRect = QRect(QPoint(0, 0), screen);
    SessionOptions options;
    options.screen = screen;
    if (startSession(settings, options))
        return true;
    qWarning() << sessionError();
    return false;
}

bool tst_WindowPlacementProgram::startProgramInTray()
{
    startProgram();
    return waitForTrayIcon(&trayIcon);
}

bool tst_WindowPlacementProgram::shown(const QString &name, X11Session::Window *window)
{
    return session->findWindow(name, window);
}

bool tst_WindowPlacementProgram::open(Kind kind, X11Session::Window *window)
{
    if (kind == ToolBar) {
        session->click(trayIcon.center());
        return X11Session::waitFor([&] {
            return session->toolBarButtons(QLatin1String(barTitle)).size() > 10 &&
                   shown(QLatin1String(barTitle), window);
        });
    }
    const QList<X11Session::Window> before = session->shownWindows();
    session->click(trayIcon.center(), 3);
    if (!X11Session::waitFor([&] {
            const QList<X11Session::Window> now = session->shownWindows();
            return std::any_of(now.begin(), now.end(), [&](const X11Session::Window &w) {
                return w.parent.isEmpty() && w.geometry.height() > 50 &&
                       std::none_of(before.begin(), before.end(),
                                    [&](const auto &b) { return b.id == w.id; });
            });
        }))
        return false;
    // "&Settings..." is the fourth entry.
    session->key(QStringLiteral("Down Down Down Down Return"));
    return X11Session::waitFor([&] { return shown(QLatin1String(settingsTitle), window); });
}

bool tst_WindowPlacementProgram::openMainWindow(X11Session::Window *window)
{
    session->click(trayIcon.center());
    return X11Session::waitFor([&] {
        for (const X11Session::Window &w : session->shownWindows()) {
            if (w.parent.isEmpty() && w.name.startsWith(QLatin1String("Quorvane Plus")))
                *window = w;
        }
        return !window->id.isEmpty();
    });
}

bool tst_WindowPlacementProgram::close(Kind kind, const X11Session::Window &window)
{
    if (kind == ToolBar) {
        // Escape over the editor, nothing picked: the editor goes, and with
        // it the bar, which stores its place.
        X11Session::Window editor;
        for (const X11Session::Window &w : session->shownWindows()) {
            if (w.parent.isEmpty() && w.geometry.width() >= screenRect.width())
                editor = w;
        }
        if (editor.id.isEmpty())
            return false;
        session->focusWindow(editor.id);
        session->key(QStringLiteral("Escape"));
        return X11Session::waitFor([&] { return !shown(QLatin1String(barTitle), nullptr); });
    }
    // Apply, the rightmost button at the bottom of the dialog, stores and closes.
    QList<QRect> buttons;
    for (const X11Session::Window &w : session->shownWindows()) {
        const QRect g = w.geometry;
        if (w.id != window.id && window.geometry.contains(g) && g.height() >= 18 &&
            g.height() <= 40 && g.width() >= 50 && g.width() <= 160 &&
            g.bottom() > window.geometry.bottom() - 60)
            buttons.append(g);
    }
    if (buttons.isEmpty())
        return false;
    const QRect apply =
        *std::max_element(buttons.begin(), buttons.end(),
                          [](const QRect &a, const QRect &b) { return a.right() < b.right(); });
    session->click(apply.center());
    return X11Session::waitFor([&] { return !shown(QLatin1String(settingsTitle), nullptr); });
}

QRect tst_WindowPlacementProgram::titleBar(const X11Session::Window &window)
{
    const QRect frame = session->frameGeometry(window);
    return QRect(frame.left(), frame.top(), frame.width(), window.geometry.top() - frame.top());
}

bool tst_WindowPlacementProgram::reachable(const X11Session::Window &window)
{
    const QRect bar = titleBar(window);
    const QRect seen = bar & screenRect;
    return bar.height() > 0 && seen.height() == bar.height() &&
           seen.width() >= qMin(usableWidth, bar.width());
}

QPoint tst_WindowPlacementProgram::requestedPosition(const QString &id)
{
    QByteArray hints;
    session->run(QStringLiteral("xprop"),
                 {QStringLiteral("-id"), id, QStringLiteral("WM_NORMAL_HINTS")}, &hints);
    static const QRegularExpression location(
        QStringLiteral("specified location: (-?\\d+), (-?\\d+)"));
    const QRegularExpressionMatch m = location.match(QString::fromLatin1(hints));
    return m.hasMatch() ? QPoint(m.captured(1).toInt(), m.captured(2).toInt()) : QPoint();
}

void tst_WindowPlacementProgram::comesBackWhereItWasLeft_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("settings dialog") << SettingsDialog;
    QTest::newRow("tool bar") << ToolBar;
}

void tst_WindowPlacementProgram::comesBackWhereItWasLeft()
{
    QFETCH(Kind, kind);
    QVERIFY(startOnScreen(QSize(1024, 768), {{QStringLiteral("EditorMode"), true}}));
    QVERIFY2(startProgramInTray(), "the tray icon never docked");

    X11Session::Window window;
    QVERIFY2(open(kind, &window), "the window did not open");
    // Where the user leaves it, moved through the window manager.
    session->xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), window.id,
                      QStringLiteral("333"), QStringLiteral("222")});
    QVERIFY(session->waitUntilSettled(&window));
    const QPoint left = window.geometry.topLeft();
    QVERIFY2((left - QPoint(333, 222)).manhattanLength() < 60,
             qPrintable(QStringLiteral("moved to %1,%2").arg(left.x()).arg(left.y())));

    for (int round = 1; round <= 5; ++round) {
        QVERIFY2(close(kind, window),
                 qPrintable(QStringLiteral("not closed, round %1").arg(round)));
        QVERIFY2(open(kind, &window),
                 qPrintable(QStringLiteral("not opened, round %1").arg(round)));
        QVERIFY(session->waitUntilSettled(&window));
        QVERIFY2(window.geometry.topLeft() == left,
                 qPrintable(QStringLiteral("round %1: at %2,%3 instead of %4,%5")
                                .arg(round)
                                .arg(window.geometry.x())
                                .arg(window.geometry.y())
                                .arg(left.x())
                                .arg(left.y())));
    }
}

void tst_WindowPlacementProgram::storedOffScreenOpensOnScreen_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QPoint>("stored");
    // A monitor that is gone: far right and below, or far up and left.
    QTest::newRow("settings dialog, right below") << SettingsDialog << QPoint(3000, 2500);
    QTest::newRow("settings dialog, up left") << SettingsDialog << QPoint(-2500, -900);
    QTest::newRow("tool bar, right below") << ToolBar << QPoint(3000, 2500);
    QTest::newRow("tool bar, up left") << ToolBar << QPoint(-2500, -900);
}

void tst_WindowPlacementProgram::storedOffScreenOpensOnScreen()
{
    QFETCH(Kind, kind);
    QFETCH(QPoint, stored);
    const QString key = kind == ToolBar ? QStringLiteral("ToolBarPosition")
                                        : QStringLiteral("SettingsDialogPosition");
    QVERIFY(startOnScreen(QSize(1024, 768), {{QStringLiteral("EditorMode"), true}, {key, stored}}));
    QVERIFY2(startProgramInTray(), "the tray icon never docked");

    X11Session::Window window;
    QVERIFY2(open(kind, &window), "the window did not open");
    QVERIFY(session->waitUntilSettled(&window));
    // Whole on the screen, frame and all, not a strip at its edge.
    const QRect frame = session->frameGeometry(window);
    QVERIFY2(screenRect.contains(frame), qPrintable(QStringLiteral("frame at %1,%2 %3x%4")
                                                        .arg(frame.x())
                                                        .arg(frame.y())
                                                        .arg(frame.width())
                                                        .arg(frame.height())));
}

void tst_WindowPlacementProgram::mainWindowMovedOnlyWhenTooLittleShows_data()
{
    // The main window stores its frame's corner.
    QTest::addColumn<QPoint>("stored");
    // Where the frame must open; null: anywhere its title bar shows.
    QTest::addColumn<QPoint>("expected");
    // On an 800 x 800 screen, with the window's default 640 x 480.
    QTest::newRow("a little off the left") << QPoint(-20, 100) << QPoint(-20, 100);
    QTest::newRow("inside") << QPoint(120, 200) << QPoint(120, 200);
    // The top of the title bar would be cut: down by as much.
    QTest::newRow("title bar above the top") << QPoint(300, -5) << QPoint(300, 0);
    // 20 px would show: left until 100 px of it do, the height kept.
    QTest::newRow("20 px showing at the right") << QPoint(780, 580) << QPoint(700, 580);
    QTest::newRow("on no screen") << QPoint(-5000, 9000) << QPoint();
}

void tst_WindowPlacementProgram::mainWindowMovedOnlyWhenTooLittleShows()
{
    QFETCH(QPoint, stored);
    QFETCH(QPoint, expected);
    QVERIFY(startOnScreen(QSize(800, 800), {{QStringLiteral("MainWindowPosition"), stored}}));
    QVERIFY2(startProgramInTray(), "the tray icon never docked");

    X11Session::Window window;
    QVERIFY2(openMainWindow(&window), "no main window");
    QVERIFY(session->waitUntilSettled(&window));
    // Where the program put it, as it told the window manager: a window
    // manager may move a window further on screen by its own rules.
    if (!expected.isNull())
        QCOMPARE(requestedPosition(window.id), expected);
    QVERIFY(reachable(window));
}

// Never placed by the user, the main window opens whole on the screen even
// where the scale makes its default size most of it.
void tst_WindowPlacementProgram::mainWindowOpensWholeOnAScaledScreen()
{
    QVERIFY(startOnScreen(QSize(1600, 1000), {}));
    QProcessEnvironment scaled;
    scaled.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    startProgram({}, scaled);
    QVERIFY2(waitForTrayIcon(&trayIcon), "the tray icon never docked");

    X11Session::Window window;
    QVERIFY2(openMainWindow(&window), "no main window");
    QVERIFY(session->waitUntilSettled(&window));
    const QRect frame = session->frameGeometry(window);
    QVERIFY2(screenRect.contains(frame), qPrintable(QStringLiteral("frame at %1,%2 %3x%4")
                                                        .arg(frame.x())
                                                        .arg(frame.y())
                                                        .arg(frame.width())
                                                        .arg(frame.height())));
}

QTEST_GUILESS_MAIN(tst_WindowPlacementProgram)
#include "tst_windowplacementprogram.moc"

// Drives the real program in its default (multi-document) mode on a private
// X display with a tray host.
#include "e2efixture.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QtTest>

class tst_MainWindowProgram : public E2EFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void capturesDrawSaveAndExit();
    void secondCaptureIsReadyToEditAndShowsNoMainWindow_data();
    void secondCaptureIsReadyToEditAndShowsNoMainWindow();
    void captureFlagEndsAfterMainWindowCloses();

private:
    // The main window (its title starts with the product name), if shown.
    bool mainWindow(X11Session::Window *found = nullptr);
    // The canvas of the shown document: the one native window of its size.
    bool canvas(const QSize &size, QRect *where);
    void key(const QString &window, const QString &keys);
    // Opens the main window with a capture from the tray, then waits until
    // the title of the next capture can differ: it names the second.
    bool firstCapture(const QRect &icon, X11Session::Window *window);
};

void tst_MainWindowProgram::initTestCase()
{
    QVERIFY(haveTools(
        {"Xvfb", "trayer", "openbox", "xdotool", "xwininfo", "import", "xsetroot", "xclip"}));
}

void tst_MainWindowProgram::cleanup()
{
    finishTest();
}

bool tst_MainWindowProgram::mainWindow(X11Session::Window *found)
{
    int count = 0;
    // Only once shown as a top-level: a window manager frames it first, and
    // until then its windows stand where the frame will move them from.
    for (const X11Session::Window &w : session->shownWindows()) {
        if (w.parent.isEmpty() && w.name.startsWith(QLatin1String("Quorvane Plus")) &&
            w.geometry.width() > 200) {
            ++count;
            if (found)
                *found = w;
        }
    }
    return count == 1;
}

bool tst_MainWindowProgram::canvas(const QSize &size, QRect *where)
{
    for (const X11Session::Window &w : session->windows()) {
        if (w.geometry.size() == size) {
            *where = w.geometry;
            return true;
        }
    }
    return false;
}

void tst_MainWindowProgram::key(const QString &window, const QString &keys)
{
    session->xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    session->xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

bool tst_MainWindowProgram::firstCapture(const QRect &icon, X11Session::Window *window)
{
    session->click(icon.center());
    // Its title shows the maximized document's: "Quorvane Plus - [screenshot_...]".
    if (!X11Session::waitFor([&] {
            return mainWindow(window) && window->name.contains(QLatin1String("screenshot_"));
        }))
        return false;
    // The title's time stamp counts seconds: the second document's differs
    // once the clock has passed the next second.
    const QDateTime shown = QDateTime::currentDateTime();
    return X11Session::waitFor(
        [&] { return QDateTime::currentDateTime().toSecsSinceEpoch() > shown.toSecsSinceEpoch(); },
        2000);
}

void tst_MainWindowProgram::capturesDrawSaveAndExit()
{
    // Default settings: an empty store means the multi-document editor.
    QVERIFY2(startSession(), qPrintable(sessionError()));
    QProcess *program = startProgram();
    QRect icon;
    QVERIFY2(waitForTrayIcon(&icon), "the tray icon never docked");

    X11Session::Window window;
    QVERIFY2(firstCapture(icon, &window), "no main window with the capture");
    const QString firstTitle = window.name;
    session->click(icon.center());
    QVERIFY2(X11Session::waitFor([&] { return mainWindow(&window) && window.name != firstTitle; }),
             "the second capture did not reach the main window");
    QVERIFY(mainWindow()); // still one main window, now showing the second document
    // Shown again after the capture, the window may still be on its way to
    // its place: the canvas is measured where it comes to rest.
    QVERIFY(session->waitUntilSettled(&window));

    // The document's canvas: the desktop grab plus its one-pixel frame.
    QRect area;
    QVERIFY(X11Session::waitFor([&] { return canvas(QSize(1026, 770), &area); }));

    // A rectangle with the bar's shortcut, then File > Save through the dialog.
    key(window.id, QStringLiteral("ctrl+3"));
    const QPoint from = area.topLeft() + QPoint(60, 50);
    const QPoint to = area.topLeft() + QPoint(200, 130);
    session->drag(from, to);
    key(window.id, QStringLiteral("ctrl+s"));
    X11Session::Window dialog;
    QVERIFY2(X11Session::waitFor([&] {
                 for (const X11Session::Window &w : session->windows()) {
                     if (w.name == QLatin1String("Save screenshot to file")) {
                         dialog = w;
                         return true;
                     }
                 }
                 return false;
             }),
             "no save dialog");
    const QString target = session->configHome() + QStringLiteral("/drawn.png");
    key(dialog.id, QStringLiteral("ctrl+a"));
    session->xdotool(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), target});
    session->xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    QVERIFY2(X11Session::waitFor([&] { return QFile::exists(target); }), "nothing was saved");

    // The file holds the composed image: the grab with the rectangle at the
    // canvas points where it was drawn.
    QImage saved;
    QVERIFY(X11Session::waitFor([&] {
        saved = QImage(target).convertToFormat(QImage::Format_ARGB32);
        return !saved.isNull();
    }));
    QCOMPARE(saved.size(), QSize(1024, 768));
    const QPoint a = from - area.topLeft();
    const QPoint b = to - area.topLeft();
    const QPoint middle = (a + b) / 2;
    // The pen runs along each side; antialiasing may soften its outer pixels.
    auto redAround = [&](QPoint p) {
        for (int dx = -2; dx <= 2; ++dx) {
            for (int dy = -2; dy <= 2; ++dy) {
                if (saved.pixelColor(p + QPoint(dx, dy)) == QColor(Qt::red))
                    return true;
            }
        }
        return false;
    };
    QVERIFY(redAround(QPoint(a.x(), middle.y())));
    QVERIFY(redAround(QPoint(b.x(), middle.y())));
    QVERIFY(redAround(QPoint(middle.x(), a.y())));
    QVERIFY(redAround(QPoint(middle.x(), b.y())));
    QVERIFY(!redAround(middle));

    // Exit closes the main window; the program keeps its tray icon.
    key(window.id, QStringLiteral("ctrl+q"));
    QVERIFY2(X11Session::waitFor([&] { return !mainWindow(); }), "the main window stayed");
    // Still there once the program has answered a round trip after Exit: a
    // menu it opens now is its own.
    QVERIFY2(session->openTrayMenu(icon.center()), "no tray menu after Exit");
    session->key(QStringLiteral("Escape"));
    QVERIFY(session->findTrayIcon(nullptr));
    QCOMPARE(program->state(), QProcess::Running);
}

void tst_MainWindowProgram::secondCaptureIsReadyToEditAndShowsNoMainWindow_data()
{
    QTest::addColumn<bool>("clipboard"); // the second from the clipboard, else the screen
    QTest::newRow("screen") << false;
    QTest::newRow("clipboard") << true;
}

void tst_MainWindowProgram::secondCaptureIsReadyToEditAndShowsNoMainWindow()
{
    QFETCH(bool, clipboard);
    QVERIFY2(startSession(), qPrintable(sessionError()));
    // A desktop of one known colour: anything else in a capture is a window.
    const QColor desktop(40, 110, 60);
    QCOMPARE(session->run(QStringLiteral("xsetroot"),
                          {QStringLiteral("-solid"), desktop.name(QColor::HexRgb)}),
             0);
    startProgram();
    QRect icon;
    QVERIFY2(waitForTrayIcon(&icon), "the tray icon never docked");
    QRect panel;
    for (const X11Session::Window &w : session->windows()) {
        if (w.name == QLatin1String("panel"))
            panel = w.geometry;
    }
    QVERIFY(!panel.isEmpty());

    X11Session::Window window;
    QVERIFY2(firstCapture(icon, &window), "no main window with the capture");
    const QString firstTitle = window.name;
    // The main window stands where the second capture is taken (its menu
    // bar at least: the document shows the desktop).
    QVERIFY(session->waitUntilSettled(&window));
    QVERIFY(X11Session::waitFor([&] {
        return session->screenshot().pixelColor(window.geometry.topLeft() + QPoint(10, 10)) !=
               desktop;
    }));
    const QColor picked(250, 160, 20);
    if (clipboard) {
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(picked);
        const QString file = session->configHome() + QStringLiteral("/clip.png");
        QVERIFY(picture.save(file));
        // In the foreground, so the session stops it by its PID.
        session->startProcess(QStringLiteral("xclip"),
                              {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                               QStringLiteral("clipboard"), QStringLiteral("-t"),
                               QStringLiteral("image/png"), QStringLiteral("-i"), file},
                              session->environment());
        QVERIFY(X11Session::waitFor([&] {
            QByteArray targets;
            session->run(QStringLiteral("xclip"),
                         {QStringLiteral("-o"), QStringLiteral("-selection"),
                          QStringLiteral("clipboard"), QStringLiteral("-t"),
                          QStringLiteral("TARGETS")},
                         &targets, 2000);
            return targets.contains("image/png");
        }));
        // "&Screenshot from clipboard", the third entry of the tray menu.
        QVERIFY2(session->openTrayMenu(icon.center()), "no tray menu");
        session->key(QStringLiteral("Down Down Down Return"));
    } else {
        session->click(icon.center());
    }
    QVERIFY2(X11Session::waitFor([&] { return mainWindow(&window) && window.name != firstTitle; }),
             "the second capture did not reach the main window");

    // Ready to edit as it comes: Save works at once, with no click into it.
    QVERIFY2(X11Session::waitFor([&] { return session->hasFocus(window.id); }),
             "the second capture did not take the keyboard");
    session->key(QStringLiteral("ctrl+s"));
    X11Session::Window dialog;
    QVERIFY2(X11Session::waitFor([&] {
                 return session->findWindow(QStringLiteral("Save screenshot to file"), &dialog) &&
                        session->hasFocus(dialog.id);
             }),
             "Ctrl+S brought no save dialog");
    const QString target = session->configHome() + QStringLiteral("/second.png");
    session->key(QStringLiteral("ctrl+a"));
    session->typeText(target);
    session->key(QStringLiteral("Return"));
    QImage saved;
    QVERIFY2(X11Session::waitFor([&] {
                 saved = QImage(target);
                 return !saved.isNull();
             }),
             "nothing was saved");
    saved = saved.convertToFormat(QImage::Format_RGB32);
    if (clipboard) {
        QCOMPARE(saved.size(), QSize(300, 200));
        QCOMPARE(saved.pixelColor(150, 100), picked);
        return;
    }
    QCOMPARE(saved.size(), QSize(1024, 768));

    // The desktop and the tray alone: no pixel of the main window.
    int others = 0;
    QPoint first;
    for (int y = 0; y < saved.height(); ++y) {
        for (int x = 0; x < saved.width(); ++x) {
            if (panel.contains(x, y) || saved.pixelColor(x, y) == desktop)
                continue;
            if (!others++)
                first = QPoint(x, y);
        }
    }
    QVERIFY2(others == 0, qPrintable(QStringLiteral("%1 pixels of a window, the first at %2,%3")
                                         .arg(others)
                                         .arg(first.x())
                                         .arg(first.y())));
}

void tst_MainWindowProgram::captureFlagEndsAfterMainWindowCloses()
{
    QVERIFY2(startSession(), qPrintable(sessionError()));
    QProcess *program = startProgram({QStringLiteral("-c")});
    X11Session::Window window;
    QVERIFY2(X11Session::waitFor([&] { return mainWindow(&window); }, 15000), "no main window");
    // Alive while its window stands: through the window manager's placing.
    QVERIFY(session->waitUntilSettled(&window));
    QCOMPARE(program->state(), QProcess::Running);

    QElapsedTimer clock;
    key(window.id, QStringLiteral("ctrl+q"));
    QVERIFY(X11Session::waitFor([&] { return !mainWindow(); }));
    clock.start();
    // Its exit timer's 2 s at the least; how long beyond is the machine's.
    QVERIFY2(program->waitForFinished(30000), "the program did not end");
    const qint64 waited = clock.elapsed();
    QVERIFY2(waited > 1500, qPrintable(QString::number(waited)));
    QCOMPARE(program->exitCode(), 0);
}

QTEST_GUILESS_MAIN(tst_MainWindowProgram)
#include "tst_mainwindowprogram.moc"

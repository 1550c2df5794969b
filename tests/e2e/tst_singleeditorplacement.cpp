// The single editor lies over the desktop it captured, pixel for pixel, under
// each window manager, on one monitor, on two and on a scaled screen: a
// desktop of noise looks the same before and after the tray click everywhere
// but under the floating bar and the tray.
#include "e2efixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

namespace {

const char barName[] = "Quorvane Plus - Tool bar";

// Every pixel its own random colour: a picture shifted by one pixel, scaled
// or cut anywhere differs from it almost everywhere.
QImage noise(const QSize &size, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = 0xff000000u | (random.generate() & 0xffffffu);
    }
    return image;
}

QString describe(const QRect &r)
{
    return QStringLiteral("%1x%2%3%4%5%6")
        .arg(r.width())
        .arg(r.height())
        .arg(r.x() < 0 ? "" : "+")
        .arg(r.x())
        .arg(r.y() < 0 ? "" : "+")
        .arg(r.y());
}

} // namespace

class tst_SingleEditorPlacement : public E2EFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void captureLiesOverTheDesktop_data();
    void captureLiesOverTheDesktop();
    void minimizingTheBarKeepsTheEditor();

private:
    bool startDesktop(const QString &windowManager, const QSize &screen,
                      const QList<QRect> &monitors);
    // Noise on the root and in a framed window; the screen once it is still.
    QImage showNoise(const QSize &screen);
    bool startProgram(const QProcessEnvironment &extra);
    bool openEditor(X11Session::Window *editor, X11Session::Window *bar);

    QRect trayIcon;
};

void tst_SingleEditorPlacement::initTestCase()
{
    QVERIFY(haveTools(
        {"Xvfb", "trayer", "xdotool", "xwininfo", "xprop", "import", "display", "xrandr", "xrdb"}));
}

void tst_SingleEditorPlacement::cleanup()
{
    finishTest();
}

bool tst_SingleEditorPlacement::startDesktop(const QString &windowManager, const QSize &screen,
                                             const QList<QRect> &monitors)
{
    QVariantMap settings{{QStringLiteral("EditorMode"), true}};
    // The bar left on another monitor than the one of the next capture.
    if (monitors.size() > 1)
        settings.insert(QStringLiteral("ToolBarPosition"),
                        monitors.at(1).topLeft() + QPoint(100, 100));
    SessionOptions options;
    options.screen = screen;
    options.windowManager = windowManager;
    options.monitors = monitors;
    if (startSession(settings, options))
        return true;
    qWarning() << sessionError();
    return false;
}

QImage tst_SingleEditorPlacement::showNoise(const QSize &screen)
{
    const QString root = session->configHome() + QStringLiteral("/root.png");
    const QString window = session->configHome() + QStringLiteral("/window.png");
    noise(screen, 1).save(root);
    noise(QSize(500, 300), 2).save(window);
    session->run(QStringLiteral("display"),
                 {QStringLiteral("-window"), QStringLiteral("root"), root});
    session->startProcess(QStringLiteral("display"),
                          {QStringLiteral("-geometry"), QStringLiteral("+150+200"), window},
                          session->environment());
    // Still: the window mapped and framed, two screenshots alike.
    QImage last;
    QImage now;
    X11Session::waitFor([&] {
        last = now;
        now = session->screenshot();
        return !last.isNull() && now == last;
    });
    return now;
}

bool tst_SingleEditorPlacement::startProgram(const QProcessEnvironment &extra)
{
    session->startProgram({}, extra);
    return waitForTrayIcon(&trayIcon, 20000);
}

bool tst_SingleEditorPlacement::openEditor(X11Session::Window *editor, X11Session::Window *bar)
{
    session->click(trayIcon.center());
    return X11Session::waitFor([&] {
        if (!session->findWindow(QLatin1String(barName), bar) ||
            session->toolBarButtons(QLatin1String(barName)).size() < 10)
            return false;
        // The editor: the program's largest top-level window.
        qint64 largest = 0;
        for (const X11Session::Window &w : session->shownWindows()) {
            const qint64 area = qint64(w.geometry.width()) * w.geometry.height();
            if (w.parent.isEmpty() && area > largest) {
                largest = area;
                *editor = w;
            }
        }
        return largest > 500 * 500;
    });
}

void tst_SingleEditorPlacement::captureLiesOverTheDesktop_data()
{
    QTest::addColumn<QString>("windowManager");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QList<QRect>>("monitors");
    QTest::addColumn<QString>("scale"); // "" or how: "QT_SCALE_FACTOR" or "Xft.dpi"

    const QSize one(1600, 1000);
    // Side by side, tops aligned; and the second one below, 200 px in.
    const QList<QRect> sideBySide{QRect(0, 0, 1280, 800), QRect(1280, 0, 1024, 768)};
    const QList<QRect> below{QRect(0, 0, 1280, 800), QRect(200, 800, 1024, 768)};
    // Rows of one window manager and layout share a session: the scaled
    // ones follow the unscaled, the X resources last.
    for (const QString wm : {"openbox", "xfwm4", "metacity", "kwin_x11"}) {
        const auto row = [&](const char *layout) -> QTestData & {
            return QTest::newRow(qPrintable(wm + QLatin1String(", ") + QLatin1String(layout)));
        };
        row("one monitor") << wm << one << QList<QRect>() << QString();
        if (wm == QLatin1String("openbox")) {
            row("QT_SCALE_FACTOR=2") << wm << one << QList<QRect>() << "QT_SCALE_FACTOR";
            row("Xft.dpi 192") << wm << one << QList<QRect>() << "Xft.dpi";
        }
        row("side by side") << wm << QSize(2304, 800) << sideBySide << QString();
        row("one below") << wm << QSize(1280, 1568) << below << QString();
    }
}

void tst_SingleEditorPlacement::captureLiesOverTheDesktop()
{
    QFETCH(QString, windowManager);
    QFETCH(QSize, screen);
    QFETCH(QList<QRect>, monitors);
    QFETCH(QString, scale);
    QVERIFY(startDesktop(windowManager, screen, monitors));

    QProcessEnvironment extra;
    if (scale == QLatin1String("QT_SCALE_FACTOR")) {
        extra.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    } else if (scale == QLatin1String("Xft.dpi")) {
        const QString resources = session->configHome() + QStringLiteral("/Xresources");
        QFile file(resources);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Xft.dpi: 192\n");
        file.close();
        QCOMPARE(session->run(QStringLiteral("xrdb"), {QStringLiteral("-merge"), resources}), 0);
    }
    const QImage before = showNoise(screen);
    QVERIFY2(startProgram(extra), "the tray icon never docked");

    X11Session::Window editor, bar;
    QVERIFY2(openEditor(&editor, &bar), "no editor with its floating bar");
    QVERIFY(session->waitUntilSettled(&editor));
    QVERIFY(session->waitUntilSettled(&bar));
    const QRect barFrame = session->frameGeometry(bar);
    qInfo().noquote() << QTest::currentDataTag() << "editor" << describe(editor.geometry) << "bar"
                      << describe(barFrame);

    // The tool bar sits whole on the monitor of the click, above the editor.
    const QList<QRect> areas =
        monitors.isEmpty() ? QList<QRect>{QRect(QPoint(), screen)} : monitors;
    const auto clicked = std::find_if(
        areas.begin(), areas.end(), [&](const QRect &m) { return m.contains(trayIcon.center()); });
    QVERIFY(clicked != areas.end());
    QVERIFY2(clicked->contains(barFrame), qPrintable(describe(barFrame)));
    const QStringList stack = session->stackingOrder();
    QVERIFY2(stack.indexOf(bar.id) > stack.indexOf(editor.id), "the bar is under the editor");

    // Everything else shows what was there: the capture lies exactly over
    // the desktop, panels and all. The tray's panel may change its icon, and
    // the editor's red frame runs along its edges.
    const int frameWidth = scale.isEmpty() ? 4 : 8;
    const QRect inner = editor.geometry.adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth);
    QRect panel;
    for (const X11Session::Window &w : session->windows()) {
        if (w.name == QLatin1String("panel"))
            panel = w.geometry;
    }
    // What lies on no monitor is seen nowhere.
    QRegion seen;
    for (const QRect &m : areas)
        seen += m;
    QImage after;
    int differing = 0;
    QPoint first;
    const bool alike = X11Session::waitFor(
        [&] {
            after = session->screenshot();
            differing = 0;
            for (int y = 0; y < after.height(); ++y) {
                for (int x = 0; x < after.width(); ++x) {
                    if (!seen.contains(QPoint(x, y)) || barFrame.contains(x, y) ||
                        panel.contains(x, y) ||
                        (editor.geometry.contains(x, y) && !inner.contains(x, y)) ||
                        after.pixel(x, y) == before.pixel(x, y))
                        continue;
                    if (!differing++)
                        first = QPoint(x, y);
                }
            }
            return differing == 0;
        },
        3000);
    QVERIFY2(alike, qPrintable(QStringLiteral("%1 pixels differ, the first at %2,%3; editor %4")
                                   .arg(differing)
                                   .arg(first.x())
                                   .arg(first.y())
                                   .arg(describe(editor.geometry))));
    QCOMPARE(editor.geometry, QRect(QPoint(), screen));
}

// The bar minimized leaves the frameless editor on the screen, and the
// editor can't be minimized away with no way back.
void tst_SingleEditorPlacement::minimizingTheBarKeepsTheEditor()
{
    QVERIFY(startDesktop(QStringLiteral("openbox"), QSize(1024, 768), {}));
    QVERIFY2(startProgram({}), "the tray icon never docked");
    X11Session::Window editor, bar;
    QVERIFY2(openEditor(&editor, &bar), "no editor with its floating bar");

    const auto shown = [&](const QString &id) {
        const QList<X11Session::Window> all = session->shownWindows();
        return std::any_of(all.begin(), all.end(),
                           [&](const X11Session::Window &w) { return w.id == id; });
    };
    session->xdotool({QStringLiteral("windowminimize"), bar.id});
    QTest::qWait(500);
    QVERIFY2(shown(editor.id), "the editor went with the bar");
    QVERIFY2(X11Session::waitFor([&] { return shown(bar.id); }, 3000), "the bar stays away");

    session->xdotool({QStringLiteral("windowminimize"), editor.id});
    QVERIFY2(X11Session::waitFor([&] { return shown(editor.id) && shown(bar.id); }, 3000),
             "the editor stays minimized");
}

QTEST_MAIN(tst_SingleEditorPlacement)
#include "tst_singleeditorplacement.moc"

// Drives the real program's single editor on a private X display: drawing
// with the floating bar, saving through the file dialog, uploading to the
// stand-in image host and closing with Escape.
#include "e2efixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The floating bar's buttons, left to right.
enum BarButton
{
    Crop,
    Shapes,
    Rectangle,
    Ellipse,
    Line,
    Pencil,
    Text,
    AddPicture,
    Blur,
    Delete,
    PenColor,
    PenWidth,
    Save,
    Upload,
    Close,
    ButtonCount
};

// The shapes drop-down's entries, top to bottom (the separator skipped).
enum ShapeItem
{
    ArrowItem = 0,
    BugArrowItem = 1,
    BoxingItem = 10
};

const char barName[] = "Quorvane Plus - Tool bar";
const QColor cellA(30, 60, 200);
const QColor cellB(240, 220, 40);

int differences(const QImage &a, const QImage &b, const QRect &area);

// A fine checkerboard: every drawing shows on it, and a blur visibly smooths it.
QImage checkerboard(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, ((x / 4 + y / 4) % 2) ? cellA : cellB);
    }
    return image;
}

// Pixel values only: a saved PNG and a screenshot carry different colour
// space tags, which QImage's own comparison counts.
bool samePixels(const QImage &a, const QImage &b)
{
    return a.size() == b.size() && differences(a, b, a.rect()) == 0;
}

// Pixels of `a` and `b` (same size) that differ inside `area`.
int differences(const QImage &a, const QImage &b, const QRect &area)
{
    int count = 0;
    const QRect r = area & a.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    }
    return count;
}

// Pixels that differ outside `allowed`; the first one is reported in `where`.
int differencesOutside(const QImage &a, const QImage &b, const QRect &allowed, QPoint *where)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (allowed.contains(x, y) || a.pixel(x, y) == b.pixel(x, y))
                continue;
            if (!count && where)
                *where = QPoint(x, y);
            ++count;
        }
    }
    return count;
}

// Mean colour step between horizontal neighbours: high on the checkerboard,
// low where it has been blurred.
double roughness(const QImage &image, const QRect &area)
{
    double sum = 0;
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x < area.right(); ++x) {
            const QColor p = image.pixelColor(x, y), q = image.pixelColor(x + 1, y);
            sum +=
                qAbs(p.red() - q.red()) + qAbs(p.green() - q.green()) + qAbs(p.blue() - q.blue());
            ++n;
        }
    }
    return n ? sum / n : 0;
}

bool isRed(const QColor &c)
{
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

} // namespace

class tst_SingleEditorProgram : public E2EFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void rectangleDrawnAndSaved_data();
    void rectangleDrawnAndSaved();
    void barStaysAboveTheEditor();
    void toolShortcutsWorkOnTheCanvas_data();
    void toolShortcutsWorkOnTheCanvas();
    void everyToolDrawsWhereItWent_data();
    void everyToolDrawsWhereItWent();
    void uploadPutsTheLinkOnTheClipboardAndCloses_data();
    void uploadPutsTheLinkOnTheClipboardAndCloses();
    void escapeClosesTheEditor();
    void escapeWithAToolPickedKeepsTheEditor();
    void settingsFromTheTrayMenuReachTheNextCapture();

private:
    bool startSession(const QVariantMap &settings = {}, bool withWindowManager = true,
                      const QSize &screen = QSize(1024, 768));
    // Shows the checkerboard on the desktop and returns the screen with it.
    QImage showPattern();
    bool startProgram(const QProcessEnvironment &extra = QProcessEnvironment());
    // Opens the editor with a tray click; `grab` is the screen just before.
    bool openEditor(QImage *grab);
    bool editorShown(X11Session::Window *editor = nullptr);
    QPoint button(BarButton which);
    bool pickShape(int item);
    // Presses Save, types the name into the file dialog and waits for the file.
    QImage saveAs(const QString &fileName);

    QTemporaryDir output;
    QRect trayIcon;
};

void tst_SingleEditorProgram::initTestCase()
{
    QVERIFY(haveTools({"Xvfb", "trayer", "xdotool", "xwininfo", "import", "display", "xclip"}));
    QVERIFY(output.isValid());
}

void tst_SingleEditorProgram::cleanup()
{
    finishTest();
}

bool tst_SingleEditorProgram::startSession(const QVariantMap &values, bool withWindowManager,
                                           const QSize &screen)
{
    SessionOptions options;
    options.screen = screen;
    options.withWindowManager = withWindowManager;
    QVariantMap all = values;
    all.insert(QStringLiteral("EditorMode"), true);
    if (E2EFixture::startSession(all, options))
        return true;
    qWarning() << sessionError();
    return false;
}

QImage tst_SingleEditorProgram::showPattern()
{
    const QRect area(60, 150, 900, 600);
    const QString file = session->configHome() + QStringLiteral("/pattern.png");
    checkerboard(area.size()).save(file);
    session->startProcess(
        QStringLiteral("display"),
        {QStringLiteral("-geometry"), QStringLiteral("+%1+%2").arg(area.x()).arg(area.y()), file},
        session->environment());
    QImage screen;
    X11Session::waitFor([&] {
        screen = session->screenshot();
        // The viewer places the picture itself: look for both cells near the middle.
        bool a = false, b = false;
        for (int y = -8; y < 8; ++y) {
            for (int x = -8; x < 8; ++x) {
                const QColor c = screen.pixelColor(area.center() + QPoint(x, y));
                a |= c == cellA;
                b |= c == cellB;
            }
        }
        return a && b;
    });
    return screen;
}

bool tst_SingleEditorProgram::startProgram(const QProcessEnvironment &extra)
{
    session->startProgram({}, extra);
    return waitForTrayIcon(&trayIcon);
}

bool tst_SingleEditorProgram::editorShown(X11Session::Window *editor)
{
    // By size alone: its title follows the application name, which the
    // settings dialog's Apply changes.
    for (const X11Session::Window &w : session->shownWindows()) {
        if (w.parent.isEmpty() && w.geometry.width() >= 1024 && w.geometry.height() >= 768) {
            if (editor)
                *editor = w;
            return true;
        }
    }
    return false;
}

bool tst_SingleEditorProgram::openEditor(QImage *grab)
{
    *grab = session->screenshot();
    session->click(trayIcon.center());
    return X11Session::waitFor([&] {
        return editorShown() &&
               session->toolBarButtons(QLatin1String(barName)).size() == ButtonCount;
    });
}

QPoint tst_SingleEditorProgram::button(BarButton which)
{
    return session->toolBarButtons(QLatin1String(barName)).value(which).center();
}

bool tst_SingleEditorProgram::pickShape(int item)
{
    // Press and hold opens the drop-down; a plain click would repeat the last shape.
    const QList<X11Session::Window> before = session->shownWindows();
    session->mouseDown(button(Shapes));
    const bool opened = X11Session::waitFor([&] {
        for (const X11Session::Window &w : session->shownWindows()) {
            if (w.parent.isEmpty() && w.geometry.height() > 200 &&
                std::none_of(before.begin(), before.end(),
                             [&](const X11Session::Window &b) { return b.id == w.id; }))
                return true;
        }
        return false;
    });
    session->mouseUp();
    if (!opened)
        return false;
    QStringList keys;
    for (int i = 0; i <= item; ++i)
        keys << QStringLiteral("Down");
    keys << QStringLiteral("Return");
    session->key(keys.join(QLatin1Char(' ')));
    return true;
}

QImage tst_SingleEditorProgram::saveAs(const QString &fileName)
{
    session->click(button(Save));
    X11Session::Window dialog;
    if (!X11Session::waitFor([&] {
            return session->findWindow(QStringLiteral("Save screenshot to file"), &dialog) &&
                   session->hasFocus(dialog.id);
        }))
        return QImage();
    // The proposed name is selected: typing replaces it.
    session->typeText(fileName);
    session->key(QStringLiteral("Return"));
    QImage saved;
    const auto savedAndClosed = [&] {
        saved = QImage(fileName);
        return !saved.isNull() && !session->findWindow(QStringLiteral("Save screenshot to file"));
    };
    // On a loaded machine the dialog may still be settling its name field
    // (a completer popup takes the first Return): while it stays open with
    // nothing written, Return once more.
    if (!X11Session::waitFor(savedAndClosed, 5000) && QImage(fileName).isNull() &&
        session->findWindow(QStringLiteral("Save screenshot to file"))) {
        session->key(QStringLiteral("Return"));
        X11Session::waitFor(savedAndClosed);
    }
    return saved.convertToFormat(QImage::Format_ARGB32);
}

void tst_SingleEditorProgram::rectangleDrawnAndSaved_data()
{
    QTest::addColumn<bool>("windowManager");
    QTest::addColumn<int>("scale");
    QTest::newRow("openbox") << true << 1;
    QTest::newRow("no window manager") << false << 1;
    // Device pixels on screen and in the file; the pointer in logical ones.
    QTest::newRow("openbox, scaled twice") << true << 2;
}

void tst_SingleEditorProgram::rectangleDrawnAndSaved()
{
    QFETCH(bool, windowManager);
    QFETCH(int, scale);
    // Room for the bar at twice the size.
    QVERIFY(startSession({}, windowManager, scale == 1 ? QSize(1024, 768) : QSize(1600, 1000)));
    showPattern();
    QProcessEnvironment extra;
    if (scale != 1)
        extra.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    QVERIFY2(startProgram(extra), "the tray icon never docked");
    QImage grab;
    QVERIFY2(openEditor(&grab), "no editor with its floating bar");

    session->click(button(Rectangle));
    const QRect frame(QPoint(300, 300), QPoint(600, 500));
    session->drag(frame.topLeft(), frame.bottomRight());

    const QString file = output.filePath(
        QStringLiteral("rectangle-%1-%2.png").arg(windowManager ? "openbox" : "bare").arg(scale));
    const QImage saved = saveAs(file);
    QVERIFY2(!saved.isNull(), "nothing saved");
    QCOMPARE(saved.size(), grab.size());

    // The red band runs inside the frame along its four sides...
    for (const QPoint &p : {QPoint(450, 302), QPoint(450, 497), QPoint(302, 400), QPoint(597, 400)})
        QVERIFY2(isRed(saved.pixelColor(p)),
                 qPrintable(QStringLiteral("no red at %1,%2").arg(p.x()).arg(p.y())));
    // ...and everything off the band, as wide as the scale makes the pen,
    // is the desktop as it was grabbed.
    const int band = 12 * scale;
    QCOMPARE(differences(saved, grab, frame.adjusted(band, band, -band, -band)), 0);
    QPoint where;
    QCOMPARE(differencesOutside(saved, grab, frame.adjusted(-band, -band, band, band), &where), 0);
    // The editor stays open after saving, its objects kept.
    QVERIFY(editorShown());
}

void tst_SingleEditorProgram::barStaysAboveTheEditor()
{
    QVERIFY(startSession());
    showPattern();
    QVERIFY2(startProgram(), "the tray icon never docked");
    QImage grab;
    QVERIFY2(openEditor(&grab), "no editor with its floating bar");
    X11Session::Window editor, bar;
    QVERIFY(editorShown(&editor));
    QVERIFY(session->findWindow(QLatin1String(barName), &bar));

    // A tool window of the editor, stacked above it...
    QCOMPARE(session->transientFor(bar.id), editor.id);
    const auto barAbove = [&] {
        const QStringList stack = session->stackingOrder();
        return stack.contains(editor.id) && stack.indexOf(bar.id) > stack.indexOf(editor.id);
    };
    QVERIFY2(X11Session::waitFor(barAbove), "the bar is under the editor");
    // ...and seen there: the screen over the bar shows the bar, not the grab.
    const QRect seen = bar.geometry & grab.rect();
    QVERIFY(X11Session::waitFor(
        [&] { return differences(session->screenshot(), grab, seen) > seen.width() * 4; }));

    // The editor brought to the front again keeps it under the bar.
    session->xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), editor.id});
    QTest::qWait(200);
    QVERIFY2(barAbove(), "activating the editor covered the bar");
}

void tst_SingleEditorProgram::toolShortcutsWorkOnTheCanvas_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("rectangle"); // else an arrow, from the shapes drop-down
    QTest::newRow("ctrl+3 rectangle") << QStringLiteral("ctrl+3") << true;
    QTest::newRow("ctrl+2 arrow") << QStringLiteral("ctrl+2") << false;
}

void tst_SingleEditorProgram::toolShortcutsWorkOnTheCanvas()
{
    QFETCH(QString, keys);
    QFETCH(bool, rectangle);
    QVERIFY(startSession());
    showPattern();
    QVERIFY2(startProgram(), "the tray icon never docked");
    QImage grab;
    QVERIFY2(openEditor(&grab), "no editor with its floating bar");
    X11Session::Window editor;
    QVERIFY(editorShown(&editor));

    // The keyboard with the canvas, as after drawing on it.
    session->focusWindow(editor.id);
    QVERIFY(X11Session::waitFor([&] { return session->hasFocus(editor.id); }));
    session->key(keys);
    const QRect frame(QPoint(300, 300), QPoint(600, 500));
    session->drag(frame.topLeft(), frame.bottomRight());

    const QImage saved = saveAs(output.filePath(
        QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')) +
        QStringLiteral(".png")));
    QVERIFY2(!saved.isNull(), "nothing saved");
    QVERIFY2(differences(saved, grab, frame) > 0, "the shortcut picked no tool");
    QPoint where;
    QCOMPARE(differencesOutside(saved, grab, frame.adjusted(-40, -40, 40, 40), &where), 0);
    if (rectangle) {
        for (const QPoint &p :
             {QPoint(450, 302), QPoint(450, 497), QPoint(302, 400), QPoint(597, 400)})
            QVERIFY2(isRed(saved.pixelColor(p)),
                     qPrintable(QStringLiteral("no red at %1,%2").arg(p.x()).arg(p.y())));
        QCOMPARE(differences(saved, grab, frame.adjusted(12, 12, -12, -12)), 0);
    }
}

void tst_SingleEditorProgram::everyToolDrawsWhereItWent_data()
{
    QTest::addColumn<int>("barButton");
    QTest::addColumn<int>("shape"); // -1: the tool is on the bar itself
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");   // equal to `from` for a click
    QTest::addColumn<QRect>("drawn"); // where something must differ from the grab
    QTest::addColumn<QRect>("reach"); // outside it the grab stays; empty: not checked

    const QPoint a(300, 300), b(600, 500);
    const QRect ab(a, b), near = ab.adjusted(-40, -40, 40, 40);
    QTest::newRow("pencil") << int(Pencil) << -1 << a << b << ab << near;
    QTest::newRow("ellipse") << int(Ellipse) << -1 << a << b << ab << near;
    QTest::newRow("line") << int(Line) << -1 << a << b << ab << near;
    QTest::newRow("arrow") << int(Shapes) << int(ArrowItem) << a << b << ab << near;
    // The badge sits on the arrow's start, reaching left of it where the shaft does not.
    QTest::newRow("bug arrow") << int(Shapes) << int(BugArrowItem) << a << b
                               << QRect(a.x() - 20, a.y() - 4, 8, 8) << near;
    // The stamp's picture is picked at random (64 px up to near full screen),
    // centred on the press; the big ones are open in the middle, but each has
    // something within 128 px of its centre.
    QTest::newRow("boxing") << int(Shapes) << int(BoxingItem) << QPoint(500, 450)
                            << QPoint(500, 450) << QRect(372, 322, 256, 256) << QRect();
    // The text stands above and right of the press.
    const QRect text(340, 420, 360, 100);
    QTest::newRow("text") << int(Text) << -1 << QPoint(350, 500) << QPoint(350, 500) << text
                          << text.adjusted(-30, -30, 30, 30);
    QTest::newRow("blur") << int(Blur) << -1 << a << b << ab << near;
    QTest::newRow("crop") << int(Crop) << -1 << QPoint(200, 250) << QPoint(700, 600)
                          << QRect(200, 250, 500, 350) << QRect();
}

void tst_SingleEditorProgram::everyToolDrawsWhereItWent()
{
    QFETCH(int, barButton);
    QFETCH(int, shape);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, drawn);
    QFETCH(QRect, reach);

    QVERIFY(startSession());
    showPattern();
    QVERIFY2(startProgram(), "the tray icon never docked");
    QImage grab;
    QVERIFY2(openEditor(&grab), "no editor with its floating bar");

    if (shape >= 0)
        QVERIFY2(pickShape(shape), "the shapes drop-down did not open");
    else
        session->click(button(BarButton(barButton)));

    const bool text = barButton == Text;
    if (from == to)
        session->click(from);
    else
        session->drag(from, to);
    if (text) {
        X11Session::Window dialog;
        QVERIFY2(X11Session::waitFor([&] {
                     return session->findWindow(QStringLiteral("Text editor"), &dialog) &&
                            session->hasFocus(dialog.id);
                 }),
                 "no text dialog with the keyboard");
        session->typeText(QStringLiteral("Quorvane"));
        // The dialog's OK is the left one of its two bottom buttons.
        QList<QRect> bottom;
        const QList<X11Session::Window> shown = session->shownWindows();
        const auto inDialog = [&](X11Session::Window w) {
            while (!w.parent.isEmpty() && w.parent != dialog.id) {
                const auto up = std::find_if(shown.begin(), shown.end(),
                                             [&](const auto &p) { return p.id == w.parent; });
                if (up == shown.end())
                    return false;
                w = *up;
            }
            return w.parent == dialog.id;
        };
        for (const X11Session::Window &w : shown) {
            if (inDialog(w) && w.geometry.height() < 40 && w.geometry.width() < 120 &&
                w.geometry.top() > dialog.geometry.center().y())
                bottom.append(w.geometry);
        }
        std::sort(bottom.begin(), bottom.end(),
                  [](const QRect &l, const QRect &r) { return l.x() < r.x(); });
        QCOMPARE(bottom.size(), 2);
        session->click(bottom.first().center());
        QVERIFY(X11Session::waitFor(
            [&] { return !session->findWindow(QStringLiteral("Text editor")); }));
    }

    const QString file =
        output.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".png"));
    const QImage saved = saveAs(file);
    QVERIFY2(!saved.isNull(), "nothing saved");

    if (barButton == Crop) {
        // The cut picture, nothing drawn over it: the grab's part under the frame.
        QCOMPARE(saved.size(), drawn.size());
        QVERIFY(samePixels(saved, grab.copy(drawn)));
        return;
    }

    QCOMPARE(saved.size(), grab.size());
    QVERIFY2(differences(saved, grab, drawn) > 0, "nothing drawn where the tool went");
    if (!reach.isEmpty()) {
        QPoint where;
        const int stray = differencesOutside(saved, grab, reach, &where);
        QVERIFY2(stray == 0,
                 qPrintable(QStringLiteral("%1 pixels changed elsewhere, first at %2,%3")
                                .arg(stray)
                                .arg(where.x())
                                .arg(where.y())));
    }
    if (barButton == Blur) {
        const QRect inside = drawn.adjusted(8, 8, -8, -8);
        const double before = roughness(grab, inside), after = roughness(saved, inside);
        QVERIFY2(
            after < before / 4,
            qPrintable(QStringLiteral("roughness %1 before, %2 after").arg(before).arg(after)));
    }
}

void tst_SingleEditorProgram::uploadPutsTheLinkOnTheClipboardAndCloses_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected"); // with BASE and ID for the host's parts

    QTest::newRow("page link") << 0 << QStringLiteral("BASE/v/ID");
    QTest::newRow("forum code") << 1
                                << QStringLiteral(
                                       "[url=BASE/v/ID][img]BASE/small/ID.png[/img][/url]");
    QTest::newRow("short link") << 2 << QStringLiteral("BASE/s/ID");
    QTest::newRow("blog html") << 3
                               << QStringLiteral(
                                      "<a href=\"BASE/v/ID\"><img "
                                      "src=\"BASE/small/ID.png\" alt=\"Screenshot\"></a>");
    QTest::newRow("template") << 4
                              << QStringLiteral("page BASE/v/ID file BASE/ID.png thumb "
                                                "BASE/small/ID.png");
}

void tst_SingleEditorProgram::uploadPutsTheLinkOnTheClipboardAndCloses()
{
    QFETCH(int, mode);
    QFETCH(QString, expected);

    // No browser for the link: a fresh store would open one.
    QVERIFY(startSession({{QStringLiteral("OutputPixmapFormat"), QStringLiteral("png")},
                          {QStringLiteral("cbAutoOpenBrowser"), false},
                          {QStringLiteral("ClipboardContent"), mode},
                          {QStringLiteral("Template1"),
                           QStringLiteral("page [LINK] file [FILE] thumb [THUMBNAIL]")}}));

    const QString data = output.filePath(QStringLiteral("host-%1").arg(mode));
    QProcess *host = session->startProcess(
        qEnvironmentVariable("QUORVANE_BUILD_DIR") +
            QStringLiteral("/tools/imagehost/quorvane-imagehost"),
        {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), data},
        session->environment());
    QVERIFY(X11Session::waitFor([&] { return host->canReadLine(); }));
    const QRegularExpressionMatch listening =
        QRegularExpression(QStringLiteral("^Listening on (http://127\\.0\\.0\\.1:(\\d+))$"))
            .match(QString::fromLatin1(host->readLine()).trimmed());
    QVERIFY(listening.hasMatch());
    const QString base = listening.captured(1);

    showPattern();
    QProcessEnvironment env;
    env.insert(QStringLiteral("QUORVANE_UPLOAD_HOST"),
               QStringLiteral("127.0.0.1:") + listening.captured(2));
    QVERIFY2(startProgram(env), "the tray icon never docked");
    QImage grab;
    QVERIFY2(openEditor(&grab), "no editor with its floating bar");
    const QList<X11Session::Window> before = session->shownWindows();

    session->click(button(Upload));
    QString stored;
    QVERIFY2(X11Session::waitFor([&] {
                 const QStringList files =
                     QDir(data).entryList({QStringLiteral("*.png")}, QDir::Files);
                 stored = files.value(0);
                 return files.size() == 1;
             }),
             "the host stored no PNG");
    const QString id = QFileInfo(stored).completeBaseName();
    expected.replace(QLatin1String("BASE"), base).replace(QLatin1String("ID"), id);

    // The final report sets the clipboard, then shows its balloon beside the
    // tray icon; the balloon is new and lies near the icon.
    bool balloon = false;
    QString clipboard;
    QVERIFY2(
        X11Session::waitFor([&] {
            clipboard = session->clipboardText();
            if (clipboard != expected)
                return false;
            for (const X11Session::Window &w : session->shownWindows()) {
                const bool isNew =
                    std::none_of(before.begin(), before.end(),
                                 [&](const X11Session::Window &b) { return b.id == w.id; });
                if (isNew && w.parent.isEmpty() && w.geometry.width() > 100 &&
                    w.geometry.adjusted(-50, -50, 50, 50).intersects(trayIcon))
                    balloon = true;
            }
            return balloon;
        }),
        qPrintable(QStringLiteral("clipboard \"%1\", balloon %2").arg(clipboard).arg(balloon)));

    QVERIFY2(X11Session::waitFor([&] { return !editorShown(); }), "the editor stayed open");
    QCOMPARE(session->toolBarButtons(QLatin1String(barName)).size(), 0);

    const QImage uploaded =
        QImage(QDir(data).filePath(stored)).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(uploaded.size(), grab.size());
    QVERIFY(samePixels(uploaded, grab));
}

void tst_SingleEditorProgram::escapeClosesTheEditor()
{
    QVERIFY(startSession());
    QVERIFY2(startProgram(), "the tray icon never docked");
    QImage grab;
    QVERIFY2(openEditor(&grab), "no editor with its floating bar");

    // With nothing picked or selected, Escape over the editor closes it.
    session->xdotool({QStringLiteral("mousemove"), QStringLiteral("700"), QStringLiteral("500")});
    session->key(QStringLiteral("Escape"));
    QVERIFY2(X11Session::waitFor([&] { return !editorShown(); }), "Escape left the editor open");
    QCOMPARE(session->toolBarButtons(QLatin1String(barName)).size(), 0);
}

void tst_SingleEditorProgram::escapeWithAToolPickedKeepsTheEditor()
{
    QVERIFY(startSession());
    showPattern();
    QVERIFY2(startProgram(), "the tray icon never docked");
    QImage grab;
    QVERIFY2(openEditor(&grab), "no editor with its floating bar");
    X11Session::Window editor;
    QVERIFY(editorShown(&editor));

    session->click(button(Rectangle));
    // Picking the tool gave the bar the keyboard; the user switches back to
    // the editor without clicking into it (a click would start drawing).
    session->focusWindow(editor.id);
    session->key(QStringLiteral("Escape"));

    // The tool is dropped: a drag now draws nothing. The drag and the save
    // reach the program after the Escape: once the file is written, the
    // Escape has been handled.
    session->drag(QPoint(300, 300), QPoint(600, 500));
    const QImage saved = saveAs(output.filePath(QStringLiteral("after-escape.png")));
    QVERIFY2(editorShown(), "Escape with a tool picked closed the editor");
    QVERIFY2(!saved.isNull(), "nothing saved");
    QVERIFY(samePixels(saved, grab));

    // Nothing picked now: the next Escape closes it.
    session->focusWindow(editor.id);
    session->key(QStringLiteral("Escape"));
    QVERIFY2(X11Session::waitFor([&] { return !editorShown(); }),
             "the second Escape left the editor open");
}

void tst_SingleEditorProgram::settingsFromTheTrayMenuReachTheNextCapture()
{
    QVERIFY(startSession({{QStringLiteral("WatermarkText"), QStringLiteral("WATERMARK")}}));
    QVERIFY2(startProgram(), "the tray icon never docked");

    QVERIFY2(session->openTrayMenu(trayIcon.center()), "no tray menu");
    // "&Settings..." is the fourth entry.
    session->key(QStringLiteral("Down Down Down Down Return"));
    X11Session::Window dialog;
    QVERIFY2(X11Session::waitFor([&] {
                 return session->findWindow(QStringLiteral("Quorvane v(3.0)"), &dialog) &&
                        session->hasFocus(dialog.id);
             }),
             "no settings dialog with the keyboard");

    // The watermark tab is the fourth; its first control is the on/off box.
    session->key(QStringLiteral("ctrl+Tab ctrl+Tab ctrl+Tab"));
    X11Session::Window checkBox;
    QVERIFY2(
        X11Session::waitFor([&] {
            const QList<X11Session::Window> shown = session->shownWindows();
            const QList<X11Session::Window> parts = X11Session::childrenOf(shown, dialog.id);
            if (parts.isEmpty())
                return false;
            // dialog > tab widget > pages' stack > the page shown.
            const auto tabs = std::max_element(parts.begin(), parts.end(), [](auto &l, auto &r) {
                return l.geometry.height() < r.geometry.height();
            });
            for (const X11Session::Window &stack : X11Session::childrenOf(shown, tabs->id)) {
                for (const X11Session::Window &page : X11Session::childrenOf(shown, stack.id)) {
                    const QList<X11Session::Window> controls =
                        X11Session::childrenOf(shown, page.id);
                    // The watermark page holds the box and two groups.
                    if (controls.size() == 3 && controls.first().geometry.height() <= 24) {
                        checkBox = controls.first();
                        return true;
                    }
                }
            }
            return false;
        }),
        "the watermark tab did not come up");
    session->click(QPoint(checkBox.geometry.left() + 8, checkBox.geometry.center().y()));

    // Apply is the rightmost of the dialog's bottom buttons.
    QList<X11Session::Window> buttons = X11Session::childrenOf(session->shownWindows(), dialog.id);
    QVERIFY(!buttons.isEmpty());
    session->click(buttons.last().geometry.center());
    QVERIFY2(X11Session::waitFor(
                 [&] { return !session->findWindow(QStringLiteral("Quorvane v(3.0)")); }),
             "the dialog stayed open");
    QSettings stored(session->settingsFile(), QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("UseWatermark")).toBool(), true);

    // The next capture's canvas carries the watermark in its default corner,
    // the bottom right.
    QImage grab;
    QVERIFY2(openEditor(&grab), "no editor with its floating bar");
    const QRect corner(QPoint(grab.width() - 400, grab.height() - 120),
                       QPoint(grab.width() - 5, grab.height() - 5));
    QVERIFY2(
        X11Session::waitFor([&] { return differences(session->screenshot(), grab, corner) > 0; }),
        "no watermark in the bottom right corner");
    const QRect elsewhere(200, 200, 400, 300);
    QCOMPARE(differences(session->screenshot(), grab, elsewhere), 0);
}

QTEST_GUILESS_MAIN(tst_SingleEditorProgram)
#include "tst_singleeditorprogram.moc"

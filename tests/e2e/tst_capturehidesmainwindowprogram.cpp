// The real program on a private X display: a capture in single mode taken
// while the main window is open holds the desktop, not the main window.
#include "e2efixture.h"

#include <QProcess>
#include <QtTest>

namespace {

const char barName[] = "Quorvane Plus - Tool bar";
constexpr int saveButton = 12;
constexpr int barButtons = 15;

} // namespace

class tst_CaptureHidesMainWindowProgram : public E2EFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void singleModeCaptureLeavesTheMainWindowOut();
};

void tst_CaptureHidesMainWindowProgram::initTestCase()
{
    QVERIFY(haveTools({"Xvfb", "trayer", "xdotool", "xwininfo", "import", "openbox"}));
}

void tst_CaptureHidesMainWindowProgram::cleanup()
{
    finishTest();
}

void tst_CaptureHidesMainWindowProgram::singleModeCaptureLeavesTheMainWindowOut()
{
    QVERIFY2(startSession({{QStringLiteral("EditorMode"), false}}), qPrintable(sessionError()));
    QProcess *program = startProgram();
    QRect trayIcon;
    QVERIFY2(waitForTrayIcon(&trayIcon), "the tray icon never docked");
    const QImage desktop = session->screenshot();

    // A capture in multi mode opens the main window.
    session->click(trayIcon.center());
    X11Session::Window main;
    QVERIFY2(X11Session::waitFor([&] {
                 for (const X11Session::Window &w : session->shownWindows()) {
                     if (w.parent.isEmpty() && w.name.startsWith(QLatin1String("Quorvane Plus"))) {
                         main = w;
                         return true;
                     }
                 }
                 return false;
             }),
             "no main window");
    QVERIFY(session->waitUntilSettled(&main));
    const QRect frame = session->frameGeometry(main);

    // The user turns to single mode: the settings dialog shows the mode the
    // stored settings hold, and its Apply makes it the program's.
    session->writeSettings({{QStringLiteral("EditorMode"), true}});
    QVERIFY2(session->openTrayMenu(trayIcon.center()), "no tray menu");
    // "&Settings..." is the fourth entry.
    session->key(QStringLiteral("Down Down Down Down Return"));
    X11Session::Window dialog;
    QVERIFY2(X11Session::waitFor([&] {
                 return session->findWindow(QStringLiteral("Quorvane v(3.0)"), &dialog) &&
                        !X11Session::childrenOf(session->shownWindows(), dialog.id).isEmpty();
             }),
             "no settings dialog");
    // Apply is the rightmost of the dialog's bottom buttons.
    session->click(
        X11Session::childrenOf(session->shownWindows(), dialog.id).last().geometry.center());
    QVERIFY2(X11Session::waitFor(
                 [&] { return !session->findWindow(QStringLiteral("Quorvane v(3.0)")); }),
             "the dialog stayed open");
    QVERIFY(X11Session::waitFor([&] { return session->findWindow(main.name); }));

    session->click(trayIcon.center());
    QVERIFY2(X11Session::waitFor([&] {
                 return session->toolBarButtons(QLatin1String(barName)).size() == barButtons;
             }),
             "no single editor with its floating bar");

    // The picture as saved: the desktop as it was without the main window.
    const QString file = session->configHome() + QStringLiteral("/capture.png");
    session->click(session->toolBarButtons(QLatin1String(barName)).value(saveButton).center());
    X11Session::Window save;
    QVERIFY2(X11Session::waitFor([&] {
                 return session->findWindow(QStringLiteral("Save screenshot to file"), &save) &&
                        session->hasFocus(save.id);
             }),
             "no save dialog with the keyboard");
    session->typeText(file);
    session->key(QStringLiteral("Return"));
    QImage saved;
    QVERIFY2(X11Session::waitFor([&] {
                 saved = QImage(file);
                 return !saved.isNull();
             }),
             "nothing saved");
    saved = saved.convertToFormat(desktop.format());
    QCOMPARE(saved.size(), desktop.size());
    int shown = 0;
    const QRect area = frame & desktop.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            shown += saved.pixel(x, y) != desktop.pixel(x, y);
    }
    QVERIFY2(shown == 0, qPrintable(QStringLiteral("%1 pixels of the main window's place differ "
                                                   "from the desktop")
                                        .arg(shown)));

    // The main window is back, under the editor.
    QVERIFY(session->findWindow(main.name));
    QCOMPARE(program->state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(tst_CaptureHidesMainWindowProgram)
#include "tst_capturehidesmainwindowprogram.moc"

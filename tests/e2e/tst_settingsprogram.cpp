// Drives the real program's settings dialog on a private X display under a
// window manager, with the mouse, as a user would.
#include "e2efixture.h"
#include "testhttpserver.h"

#include <QProcess>
#include <QtTest>

class tst_SettingsProgram : public E2EFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void versionAnswerTakesTheMouse();

private:
    bool findShown(const QString &name, X11Session::Window *found = nullptr);
    // The push buttons in the bottom row of a dialog, left to right, read
    // from the screen: runs of columns that differ from the dialog's margin.
    QList<QRect> bottomButtons(const X11Session::Window &dialog);
    // Waits until the named window shows that many buttons in its bottom row.
    bool waitForButtons(const QString &name, int count, QList<QRect> *buttons);
};

void tst_SettingsProgram::initTestCase()
{
    QVERIFY(haveTools({"Xvfb", "trayer", "openbox", "xdotool", "xwininfo", "xprop", "import"}));
}

void tst_SettingsProgram::cleanup()
{
    finishTest();
}

bool tst_SettingsProgram::findShown(const QString &name, X11Session::Window *found)
{
    // Under a window manager the program's windows are children of its frames.
    for (const X11Session::Window &w : session->shownWindows()) {
        if (w.name == name) {
            if (found)
                *found = w;
            return true;
        }
    }
    return false;
}

bool tst_SettingsProgram::waitForButtons(const QString &name, int count, QList<QRect> *buttons)
{
    // The window manager may still move the window: its place is read anew each time.
    return X11Session::waitFor([&] {
        X11Session::Window w;
        return findShown(name, &w) && (*buttons = bottomButtons(w)).size() == count;
    });
}

QList<QRect> tst_SettingsProgram::bottomButtons(const X11Session::Window &dialog)
{
    const QImage shot = session->screenshot().copy(dialog.geometry);
    QList<QRect> buttons;
    if (shot.width() < 8 || shot.height() < 8)
        return buttons;
    // The window's own edge columns may differ from its margin.
    const int left = 2;
    const int right = shot.width() - 2;
    const QRgb margin = shot.pixel(left, shot.height() - 2);
    const auto marked = [&](int x, int top, int bottom) {
        for (int y = top; y <= bottom; ++y) {
            if (shot.pixel(x, y) != margin)
                return true;
        }
        return false;
    };
    const auto rowMarked = [&](int y) {
        for (int x = left; x < right; ++x) {
            if (shot.pixel(x, y) != margin)
                return true;
        }
        return false;
    };
    // The lowest band of rows holding anything is the row of buttons.
    int bottom = shot.height() - 2;
    while (bottom > 0 && !rowMarked(bottom))
        --bottom;
    int top = bottom;
    while (top > 0 && rowMarked(top - 1))
        --top;
    // Each run of marked columns across the band is a button.
    int start = -1;
    for (int x = left; x <= right; ++x) {
        const bool on = x < right && marked(x, top, bottom);
        if (on && start < 0)
            start = x;
        if (!on && start >= 0) {
            if (x - start >= 20)
                buttons.append(QRect(start, top, x - start, bottom - top + 1)
                                   .translated(dialog.geometry.topLeft()));
            start = -1;
        }
    }
    return buttons;
}

void tst_SettingsProgram::versionAnswerTakesTheMouse()
{
    TestHttpServer server;
    QVERIFY(server.start());
    server.setResponse(TestHttpServer::response("3.1"));

    QVERIFY2(startSession(), qPrintable(sessionError()));
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("QUORVANE_VERSION_HOST"), server.address());
    extra.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    QProcess *program = startProgram({}, extra);

    QRect icon;
    QVERIFY2(waitForTrayIcon(&icon), "the tray icon never docked");
    QVERIFY2(session->openTrayMenu(icon.center()), "no tray menu");
    // "&Settings..." is the fourth entry below the first.
    session->key(QStringLiteral("Down Down Down Down Return"));
    const QString dialogTitle = QStringLiteral("Quorvane v(3.0)");
    QList<QRect> buttons;
    // Check updates, Turbo, Cancel, Apply.
    QVERIFY2(waitForButtons(dialogTitle, 4, &buttons), "no settings dialog");
    session->click(buttons.first().center());

    const QString boxTitle = QStringLiteral("Your Quorvane version 3.0");
    QVERIFY2(waitForButtons(boxTitle, 1, &buttons), "no answer box with its OK button");
    QVERIFY(server.request().startsWith("POST /get_current_version.php"));
    session->click(buttons.first().center());
    QVERIFY2(X11Session::waitFor([&] { return !findShown(boxTitle); }, 5000),
             "the answer box ignored a click on OK");

    // The settings dialog takes the mouse again.
    QVERIFY(waitForButtons(dialogTitle, 4, &buttons));
    session->click(buttons.at(2).center());
    QVERIFY2(X11Session::waitFor([&] { return !findShown(dialogTitle); }),
             "Cancel did not close the dialog");
    QCOMPARE(program->state(), QProcess::Running);
}

QTEST_MAIN(tst_SettingsProgram)
#include "tst_settingsprogram.moc"

// The real program's single editor on a private X display, an upload under
// way, and a dialog of the editor open when the host's answer comes: the
// editor waits for the dialog, and the program lives on.
#include "e2efixture.h"
#include "testhttpserver.h"

#include <QProcess>
#include <QtTest>

namespace {

// The floating bar's buttons, left to right.
enum BarButton
{
    Text = 6,
    AddPicture = 7,
    PenColor = 10,
    PenWidth = 11,
    Save = 12,
    Upload = 13,
    ButtonCount = 15
};

const char barName[] = "Quorvane Plus - Tool bar";

} // namespace

class tst_UploadDialogsProgram : public E2EFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void linkWhileADialogIsOpen_data();
    void linkWhileADialogIsOpen();

private:
    bool editorShown();
    QPoint button(BarButton which);
};

void tst_UploadDialogsProgram::initTestCase()
{
    QVERIFY(haveTools({"Xvfb", "trayer", "xdotool", "xwininfo", "xclip", "openbox"}));
}

void tst_UploadDialogsProgram::cleanup()
{
    finishTest();
}

bool tst_UploadDialogsProgram::editorShown()
{
    for (const X11Session::Window &w : session->shownWindows()) {
        if (w.parent.isEmpty() && w.geometry.width() >= 1024 && w.geometry.height() >= 768)
            return true;
    }
    return false;
}

QPoint tst_UploadDialogsProgram::button(BarButton which)
{
    return session->toolBarButtons(QLatin1String(barName)).value(which).center();
}

void tst_UploadDialogsProgram::linkWhileADialogIsOpen_data()
{
    QTest::addColumn<int>("opener"); // the bar button that opens it
    QTest::addColumn<QString>("title");
    QTest::newRow("save") << int(Save) << QStringLiteral("Save screenshot to file");
    QTest::newRow("add picture") << int(AddPicture) << QStringLiteral("Open Image");
    QTest::newRow("text") << int(Text) << QStringLiteral("Text editor");
    QTest::newRow("pen colour") << int(PenColor) << QStringLiteral("Select Color");
    QTest::newRow("pen width") << int(PenWidth) << QStringLiteral("Customize pen width");
}

void tst_UploadDialogsProgram::linkWhileADialogIsOpen()
{
    QFETCH(int, opener);
    QFETCH(QString, title);

    // No browser for the link: a fresh store would open one.
    QVERIFY2(startSession({{QStringLiteral("EditorMode"), true},
                           {QStringLiteral("cbAutoOpenBrowser"), false},
                           {QStringLiteral("ClipboardContent"), 0}}),
             qPrintable(sessionError()));
    // The host takes the picture and answers only when told.
    TestHttpServer host;
    host.setSilent(true);
    host.setResponse(TestHttpServer::response("page\\rforum\\rblog\\rshort\\rfile"));
    QVERIFY(host.start());
    QProcessEnvironment env;
    env.insert(QStringLiteral("QUORVANE_UPLOAD_HOST"),
               QStringLiteral("127.0.0.1:%1").arg(host.serverPort()));
    QProcess *program = startProgram({}, env);
    QRect trayIcon;
    QVERIFY2(waitForTrayIcon(&trayIcon), "the tray icon never docked");

    session->click(trayIcon.center());
    QVERIFY2(X11Session::waitFor([&] {
                 return editorShown() &&
                        session->toolBarButtons(QLatin1String(barName)).size() == ButtonCount;
             }),
             "no editor with its floating bar");
    session->click(button(Upload));
    QVERIFY2(X11Session::waitFor([&] { return host.headerReceived(); }), "no upload came");

    session->click(button(BarButton(opener)));
    if (opener == Text)
        session->click(QPoint(400, 400));
    X11Session::Window dialog;
    QVERIFY2(X11Session::waitFor([&] {
                 return session->findWindow(title, &dialog) && session->hasFocus(dialog.id);
             }),
             "no dialog with the keyboard");

    host.answer();
    // The report has come: the link is on the clipboard. The dialog and
    // the editor under it stay.
    const auto running = [&] { return program->state() == QProcess::Running; };
    X11Session::waitFor(
        [&] { return !running() || session->clipboardText() == QLatin1String("page"); });
    QVERIFY2(running(), "the program died with the report");
    QCOMPARE(session->clipboardText(), QStringLiteral("page"));
    // Each read of the clipboard is a round trip through the program's event
    // loop: a deletion the report posted has run by the second.
    QCOMPARE(session->clipboardText(), QStringLiteral("page"));
    QVERIFY2(running(), "the program died after the report");
    QVERIFY2(X11Session::waitFor([&] { return session->findWindow(title) && editorShown(); }),
             "the dialog or the editor went with the report");

    // Once the dialog is left, the upload's end closes the editor.
    session->key(QStringLiteral("Escape"));
    QVERIFY2(X11Session::waitFor([&] { return !editorShown() && !session->findWindow(title); }),
             "the editor stayed open after the dialog");
    QCOMPARE(session->toolBarButtons(QLatin1String(barName)).size(), 0);
    QVERIFY2(running(), "the program died with the dialog");

    // And the program still takes captures.
    session->click(trayIcon.center());
    X11Session::waitFor([&] { return !running() || editorShown(); });
    QVERIFY2(running(), "the program died with the dialog");
    QVERIFY2(editorShown(), "no editor from the next click");
}

QTEST_GUILESS_MAIN(tst_UploadDialogsProgram)
#include "tst_uploaddialogsprogram.moc"

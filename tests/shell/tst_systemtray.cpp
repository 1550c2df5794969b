#include "../editor/canvasfixture.h"
#include "boxanswerer.h"
#include "capture/cdesktopgrabber.h"
#include "cmdiscreenform.h"
#include "cscreen.h"
#include "csettings.h"
#include "mainwindow.h"
#include "modaldriver.h"
#include "systemtray.h"
#include "testsettings.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

namespace {

// Draws a rectangle on the canvas as the mouse would.
// A capture's editor on the screen: the single editor is built, hidden,
// while the capture timer runs.
bool captureShown(const SystemTray &tray)
{
    return (tray.currentSingleEditor() && tray.currentSingleEditor()->isVisible()) ||
           tray.currentExtendedEditor();
}

void drawRectangle(CScreen *canvas)
{
    canvas->ApplyTool(dtRectangle);
    canvas::drag(canvas, QPoint(20, 20), QPoint(60, 50));
}

// Each balloon as the tray icon gets it.
struct BalloonRecorder
{
    struct Balloon
    {
        QString title;
        QString text;
        QSystemTrayIcon::MessageIcon icon = QSystemTrayIcon::NoIcon;
        int msecs = 0;
    };
    explicit BalloonRecorder(SystemTray &tray)
    {
        QObject::connect(&tray, &SystemTray::balloonRequested,
                         [this](const QString &title, const QString &text,
                                QSystemTrayIcon::MessageIcon icon, int msecs) {
                             shown.append({title, text, icon, msecs});
                         });
    }
    QList<Balloon> shown;
};

} // namespace

// The tray's menu, its capture paths and the timers behind them. The
// offscreen platform has no tray to dock in, but the widget, its menu and
// its slots work the same.
class tst_SystemTray : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuEntries();
    void triggerCapturesAfterTimer_data();
    void triggerCapturesAfterTimer();
    void multiModeCapturesIntoOneMainWindow();
    void multiModeClipboardCapture();
    void mainWindowLeavesTheScreenForTheGrab_data();
    void mainWindowLeavesTheScreenForTheGrab();
    void preparedMainWindowOnlyWhileCurrent_data();
    void preparedMainWindowOnlyWhileCurrent();
    void preparedSingleEditorOnlyInItsMode_data();
    void preparedSingleEditorOnlyInItsMode();
    void mainWindowForgottenWhenDestroyed();
    void trayEndClosesMainWindow();
    void delayedCaptureReadsInterval_data();
    void delayedCaptureReadsInterval();
    void clipboardCapture();
    void editorReusedUntilDestroyed();
    void settingsEntryOpensDialogOnce();
    void balloonTimeFollowsKind_data();
    void balloonTimeFollowsKind();
    void longTextShortenedInBalloon_data();
    void longTextShortenedInBalloon();
    void emptyGrabOpensNoEditor_data();
    void emptyGrabOpensNoEditor();
    void quitAsksAboutUnsavedDrawing_data();
    void quitAsksAboutUnsavedDrawing();

private:
    static void setSingleMode(bool single);
};

void tst_SystemTray::initTestCase()
{
    QVERIFY(TestSettings::isolated());
}

void tst_SystemTray::init()
{
    TestSettings::clear();
    setSingleMode(true);
}

void tst_SystemTray::cleanup()
{
    // Deleting an editor deletes its own windows too, so hold guarded pointers.
    QList<QPointer<QWidget>> editors;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (qobject_cast<CScreen *>(w) || qobject_cast<MainWindow *>(w))
            editors.append(w);
    }
    qDeleteAll(editors);
    QGuiApplication::clipboard()->clear();
    CDesktopGrabber::setGrabOverride({});
}

void tst_SystemTray::setSingleMode(bool single)
{
    QSettings s(QStringLiteral("Olvenmark Works"), QStringLiteral("Quorvane"));
    s.setValue(QStringLiteral("EditorMode"), single);
}

void tst_SystemTray::menuEntries()
{
    SystemTray tray;
    QStringList texts;
    const QList<QAction *> actions = tray.menu()->actions();
    for (QAction *a : actions)
        texts << (a->isSeparator() ? QStringLiteral("|") : a->text());
    QCOMPARE(texts, (QStringList{"&Screenshot", "|", "&Screenshot with delay",
                                 "&Screenshot from clipboard", "|", "&Settings...", "&Quit"}));
    QVERIFY(tray.icon()->contextMenu() == tray.menu());
    QVERIFY(tray.icon()->toolTip().isEmpty());
    QVERIFY(!tray.icon()->icon().pixmap(32).isNull());
}

void tst_SystemTray::triggerCapturesAfterTimer_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("captures");
    QTest::newRow("single click") << int(QSystemTrayIcon::Trigger) << true;
    QTest::newRow("context menu") << int(QSystemTrayIcon::Context) << false;
    QTest::newRow("double click") << int(QSystemTrayIcon::DoubleClick) << false;
    QTest::newRow("middle click") << int(QSystemTrayIcon::MiddleClick) << false;
}

void tst_SystemTray::triggerCapturesAfterTimer()
{
    QFETCH(int, reason);
    QFETCH(bool, captures);
    SystemTray tray;
    emit tray.icon()->activated(QSystemTrayIcon::ActivationReason(reason));
    // Nothing shown before the 250 ms timer has fired.
    QTest::qWait(100);
    QVERIFY(!tray.currentSingleEditor() || !tray.currentSingleEditor()->isVisible());
    QTest::qWait(400);
    QCOMPARE(tray.currentSingleEditor() != nullptr, captures);
    if (captures) {
        CScreen *editor = tray.currentSingleEditor();
        QVERIFY(editor->isVisible());
        QVERIFY(editor->windowFlags() & Qt::FramelessWindowHint);
        // Over the desktop exactly, whatever size the picture asks for.
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        QCOMPARE(editor->geometry(), desktop);
        QCOMPARE(editor->minimumSize(), desktop.size());
    }
}

void tst_SystemTray::multiModeCapturesIntoOneMainWindow()
{
    setSingleMode(false);
    SystemTray tray;
    tray.NormalScreenShot();
    tray.NormalScreenShot();
    QTRY_VERIFY(tray.currentExtendedEditor());
    MainWindow *window = tray.currentExtendedEditor();
    QTRY_COMPARE(window->area()->subWindowList().size(), 2);
    QVERIFY(!tray.currentSingleEditor());
    QCOMPARE(tray.currentExtendedEditor(), window);

    QVERIFY(window->isVisible());
    QVERIFY(!(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)));
    const QList<QMdiSubWindow *> documents = window->area()->subWindowList();
    QVERIFY(window->area()->activeSubWindow()->isMaximized());
    for (QMdiSubWindow *document : documents) {
        auto *form = qobject_cast<CMdiScreenForm *>(document->widget());
        QVERIFY(form->windowTitle().startsWith(QStringLiteral("screenshot_")));
        const QSize screen = QGuiApplication::primaryScreen()->virtualGeometry().size();
        QCOMPARE(form->screen->size(), screen + QSize(2, 2));
    }

    // A window maximized by the user comes back in its normal size.
    window->showMaximized();
    tray.NormalScreenShot();
    QTRY_COMPARE(window->area()->subWindowList().size(), 3);
    QVERIFY(!(window->windowState() & Qt::WindowMaximized));
}

void tst_SystemTray::multiModeClipboardCapture()
{
    setSingleMode(false);
    SystemTray tray;
    QGuiApplication::clipboard()->setText(QStringLiteral("no picture here"));
    tray.ClipboardScreenshot();
    QVERIFY(!tray.currentExtendedEditor());

    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QGuiApplication::clipboard()->setImage(image);
    tray.ClipboardScreenshot();
    QVERIFY(tray.currentExtendedEditor());
    CMdiScreenForm *form = tray.currentExtendedEditor()->activeScreenForm();
    QVERIFY(form);
    QVERIFY(form->windowTitle().startsWith(QStringLiteral("clipboard_screenshot_")));
    QCOMPARE(form->screen->size(), QSize(66, 50));
    QVERIFY(tray.currentExtendedEditor()->isVisible());
}

void tst_SystemTray::mainWindowLeavesTheScreenForTheGrab_data()
{
    QTest::addColumn<bool>("switchToSingle"); // the mode changes while the timer runs
    QTest::newRow("multi mode") << false;
    QTest::newRow("switched to single mode") << true;
}

void tst_SystemTray::mainWindowLeavesTheScreenForTheGrab()
{
    QFETCH(bool, switchToSingle);
    setSingleMode(false);
    SystemTray tray;
    tray.NormalScreenShot();
    QTRY_VERIFY(tray.currentExtendedEditor() && tray.currentExtendedEditor()->isVisible());
    MainWindow *window = tray.currentExtendedEditor();

    // Off the screen at the request, not only once the timer fires.
    tray.NormalScreenShot();
    QVERIFY(!window->isVisible());
    if (switchToSingle)
        setSingleMode(true);
    QTRY_VERIFY(switchToSingle ? tray.currentSingleEditor() != nullptr
                               : window->area()->subWindowList().size() == 2);
    // Back in either mode, its documents kept, the new one active.
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(tray.currentExtendedEditor(), window);
    const QList<QMdiSubWindow *> documents = window->area()->subWindowList();
    QCOMPARE(documents.size(), switchToSingle ? 1 : 2);
    QCOMPARE(window->area()->currentSubWindow(), documents.last());
}

void tst_SystemTray::preparedMainWindowOnlyWhileCurrent_data()
{
    QTest::addColumn<QVariant>("storedSize"); // written during the timer; null: nothing
    QTest::addColumn<bool>("preparedUsed");
    QTest::newRow("nothing changed") << QVariant() << true;
    QTest::newRow("size stored during the timer") << QVariant(QSize(700, 500)) << false;
}

void tst_SystemTray::preparedMainWindowOnlyWhileCurrent()
{
    QFETCH(QVariant, storedSize);
    QFETCH(bool, preparedUsed);
    setSingleMode(false);
    SystemTray tray;
    tray.NormalScreenShot();
    // Within the timer a hidden main window is built ahead of the capture.
    QPointer<MainWindow> prepared;
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 for (QWidget *w : QApplication::topLevelWidgets())
                                     if (auto *m = qobject_cast<MainWindow *>(w))
                                         prepared = m;
                                 return !prepared.isNull();
                             }()),
                             200);
    QVERIFY(!prepared->isVisible());
    QVERIFY(!tray.currentExtendedEditor());
    if (storedSize.isValid())
        QSettings(QStringLiteral("Olvenmark Works"), QStringLiteral("Quorvane"))
            .setValue(QStringLiteral("MainWindowSize"), storedSize);

    QTRY_VERIFY(tray.currentExtendedEditor());
    MainWindow *shown = tray.currentExtendedEditor();
    QCOMPARE(shown == prepared.data(), preparedUsed);
    // A stale one is gone, and what is shown follows the settings as they are now.
    QCOMPARE(prepared.isNull(), !preparedUsed);
    QVERIFY(shown->isVisible());
    QCOMPARE(shown->area()->subWindowList().size(), 1);
    if (storedSize.isValid())
        QCOMPARE(shown->size(), storedSize.toSize());
}

void tst_SystemTray::preparedSingleEditorOnlyInItsMode_data()
{
    QTest::addColumn<bool>("singleAtCapture"); // the mode stored during the timer
    QTest::newRow("single editor still chosen") << true;
    QTest::newRow("main window chosen during the timer") << false;
}

void tst_SystemTray::preparedSingleEditorOnlyInItsMode()
{
    QFETCH(bool, singleAtCapture);
    SystemTray tray;
    tray.NormalScreenShot();
    // Within the timer the editor is built, hidden, already over the desktop.
    QTRY_VERIFY_WITH_TIMEOUT(tray.currentSingleEditor(), 200);
    QPointer<CScreen> prepared = tray.currentSingleEditor();
    QVERIFY(!prepared->isVisible());
    QCOMPARE(prepared->geometry(), QGuiApplication::primaryScreen()->virtualGeometry());
    QVERIFY(prepared->testAttribute(Qt::WA_WState_Created));
    setSingleMode(singleAtCapture);

    QTRY_VERIFY(tray.currentExtendedEditor() ||
                (tray.currentSingleEditor() && tray.currentSingleEditor()->isVisible()));
    if (singleAtCapture) {
        QCOMPARE(tray.currentSingleEditor(), prepared.data());
        QVERIFY(!tray.currentExtendedEditor());
    } else {
        // Nothing of the other mode stays behind, holding its memory.
        QVERIFY(prepared.isNull());
        QVERIFY(!tray.currentSingleEditor());
        QVERIFY(tray.currentExtendedEditor()->isVisible());
    }
}

void tst_SystemTray::mainWindowForgottenWhenDestroyed()
{
    setSingleMode(false);
    SystemTray tray;
    tray.NormalScreenShot();
    QTRY_VERIFY(tray.currentExtendedEditor());
    QPointer<MainWindow> first = tray.currentExtendedEditor();
    first->close();
    QTRY_VERIFY(first.isNull());
    QVERIFY(!tray.currentExtendedEditor());

    tray.NormalScreenShot();
    QTRY_VERIFY(tray.currentExtendedEditor());
    QCOMPARE(tray.currentExtendedEditor()->area()->subWindowList().size(), 1);
}

void tst_SystemTray::trayEndClosesMainWindow()
{
    setSingleMode(false);
    QPointer<MainWindow> window;
    {
        SystemTray tray;
        tray.NormalScreenShot();
        QTRY_VERIFY(tray.currentExtendedEditor());
        window = tray.currentExtendedEditor();
        window->move(150, 120);
        window->resize(600, 450);
    }
    QVERIFY(window.isNull());
    QSettings s(QStringLiteral("Olvenmark Works"), QStringLiteral("Quorvane"));
    QCOMPARE(s.value(QStringLiteral("MainWindowSize")).toSize(), QSize(600, 450));
    QVERIFY(s.contains(QStringLiteral("MainWindowPosition")));
}

void tst_SystemTray::delayedCaptureReadsInterval_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("earliestMs");
    QTest::newRow("one second") << QVariant(1) << 900;
    QTest::newRow("text 1") << QVariant(QStringLiteral("1")) << 900;
    // Out of the dialog's range: brought into it; not a number: the default.
    QTest::newRow("zero: one second") << QVariant(0) << 900;
    QTest::newRow("negative: one second") << QVariant(-5) << 900;
    // Timers of two seconds and more may fire up to 5% early.
    QTest::newRow("not a number: five seconds") << QVariant(QStringLiteral("soon")) << 4700;
}

void tst_SystemTray::delayedCaptureReadsInterval()
{
    QFETCH(QVariant, stored);
    QFETCH(int, earliestMs);
    {
        QSettings s(QStringLiteral("Olvenmark Works"), QStringLiteral("Quorvane"));
        s.setValue(QStringLiteral("ScreenshotDelayInterval"), stored);
    }
    SystemTray tray;
    QElapsedTimer clock;
    clock.start();
    tray.DelayScreenshot();
    QTRY_VERIFY_WITH_TIMEOUT(tray.currentSingleEditor() != nullptr, earliestMs + 3000);
    QVERIFY(clock.elapsed() >= earliestMs);
}

void tst_SystemTray::clipboardCapture()
{
    SystemTray tray;
    QGuiApplication::clipboard()->setText(QStringLiteral("no picture here"));
    tray.ClipboardScreenshot();
    QVERIFY(!tray.currentSingleEditor());

    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QGuiApplication::clipboard()->setImage(image);
    tray.ClipboardScreenshot(); // at once, no timer
    QVERIFY(tray.currentSingleEditor());
    QCOMPARE(tray.currentSingleEditor()->minimumSize(), QSize(66, 50));
}

void tst_SystemTray::editorReusedUntilDestroyed()
{
    SystemTray tray;
    tray.NormalScreenShot();
    tray.NormalScreenShot(); // two requests, two captures into one canvas
    QTRY_VERIFY(captureShown(tray));
    QPointer<CScreen> first = tray.currentSingleEditor();
    QTest::qWait(300);
    QCOMPARE(tray.currentSingleEditor(), first.data());

    first->close(); // deletes itself through the event loop
    QTRY_VERIFY(first.isNull());
    QVERIFY(!tray.currentSingleEditor());
    tray.NormalScreenShot();
    QTRY_VERIFY(captureShown(tray));
}

void tst_SystemTray::settingsEntryOpensDialogOnce()
{
    SystemTray tray;
    QAction *entry = tray.menu()->actions().at(5);
    QCOMPARE(entry->text(), QStringLiteral("&Settings..."));

    int dialogs = 0;
    bool connectedWhileOpen = true;
    ModalDriver driver([&](QWidget *w) {
        dialogs += qobject_cast<CSettings *>(w) != nullptr;
        // While the dialog is open the entry must lead nowhere.
        connectedWhileOpen =
            QObject::disconnect(entry, &QAction::triggered, &tray, &SystemTray::Options);
        static_cast<QDialog *>(w)->reject();
    });
    entry->trigger();
    QVERIFY(driver.seen());
    QCOMPARE(dialogs, 1);
    QVERIFY(!connectedWhileOpen);
    QVERIFY(!QApplication::activeModalWidget());

    // Connected again once the dialog has closed.
    ModalDriver again(ModalDriver::reject());
    entry->trigger();
    QVERIFY(again.seen());
}

void tst_SystemTray::balloonTimeFollowsKind_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("msecs");
    for (const bool single : {false, true}) {
        const char *editor = single ? "single editor" : "main window";
        QTest::addRow("%s, network error", editor) << single << "Error:Connection refused" << 10000;
        QTest::addRow("%s, host error", editor) << single << "Error:413 Payload Too Large" << 10000;
        QTest::addRow("%s, uploading", editor) << single << "Uploading\nPlease wait..." << 1000;
        QTest::addRow("%s, link", editor)
            << single
            << "Link to your screenshot:\nhttp://127.0.0.1/v/Error:1\n\nIt has been copied into "
               "clipboard."
            << 1000;
    }
}

void tst_SystemTray::balloonTimeFollowsKind()
{
    QFETCH(bool, single);
    QFETCH(QString, text);
    QFETCH(int, msecs);
    // As the editors report: through their signals.
    setSingleMode(single);
    SystemTray tray;
    BalloonRecorder balloons(tray);
    tray.NormalScreenShot();
    QTRY_VERIFY(single ? bool(tray.currentSingleEditor()) : bool(tray.currentExtendedEditor()));
    if (single)
        emit tray.currentSingleEditor()->ShowMessageInTray(text, true);
    else
        emit tray.currentExtendedEditor()->ShowTrayMessage(text);
    QCOMPARE(balloons.shown.size(), 1);
    QCOMPARE(balloons.shown.at(0).title, QStringLiteral("Upload"));
    QCOMPARE(balloons.shown.at(0).text, text);
    QCOMPARE(balloons.shown.at(0).msecs, msecs);
    // What was recorded is what the icon got: the request goes straight to
    // its showMessage.
    QVERIFY(QObject::disconnect(
        &tray, &SystemTray::balloonRequested, tray.icon(),
        qOverload<const QString &, const QString &, QSystemTrayIcon::MessageIcon, int>(
            &QSystemTrayIcon::showMessage)));
}

void tst_SystemTray::longTextShortenedInBalloon_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shownStart");
    QTest::addColumn<QString>("shownEnd");

    const QString notice = QStringLiteral("\n\nIt has been copied into clipboard.");
    const QString link = QStringLiteral("http://0.0.0.127/v/") + QString(900 * 1000, 'a');
    QTest::newRow("900 KB link") << "Link to your screenshot:\n" + link + notice
                                 << "Link to your screenshot:\nhttp://0.0.0.127/v/aaa"
                                 << QString(QChar(0x2026)) + notice;
    QTest::newRow("900 KB of line breaks")
        << "Link to your screenshot:\n" + QString(900 * 1000, '\n') + notice
        << QStringLiteral("Link to your screenshot:\n\n") << QString(QChar(0x2026));
    QTest::newRow("900 KB of short lines")
        << "Link to your screenshot:\n" + QStringLiteral("a b\n").repeated(225 * 1000) + notice
        << QStringLiteral("Link to your screenshot:\na b\n")
        << QStringLiteral("a b\n") + QChar(0x2026);
    const QString usual = "Link to your screenshot:\nhttp://127.0.0.1/v/abc" + notice;
    QTest::newRow("usual link, unchanged") << usual << usual << usual;
}

void tst_SystemTray::longTextShortenedInBalloon()
{
    QFETCH(QString, text);
    QFETCH(QString, shownStart);
    QFETCH(QString, shownEnd);
    SystemTray tray;
    BalloonRecorder balloons(tray);
    tray.ShowUploadedLink(text);
    QCOMPARE(balloons.shown.size(), 1);
    const QString shown = balloons.shown.at(0).text;
    QVERIFY2(shown.startsWith(shownStart), qPrintable(shown.left(80)));
    QVERIFY2(shown.endsWith(shownEnd), qPrintable(shown.right(80)));
    QVERIFY2(shown.size() < 3000, qPrintable(QString::number(shown.size())));

    // Laid out as the balloon lays out its text on an X tray (the offscreen
    // platform shows none): a label, measured unwrapped, then wrapped to a
    // width. This one time is measured: no answer within the upload bound
    // may hold the event loop past 50 ms.
    const auto layOut = [](const QString &text) {
        QLabel label(text);
        const int width = qMin(label.sizeHint().width(), 400);
        label.setWordWrap(true);
        label.setFixedSize(width, label.heightForWidth(width));
    };
    // Fonts and style are loaded before the clock starts.
    layOut(QStringLiteral("warm-up: ") + QString(300, 'a'));
    QElapsedTimer clock;
    clock.start();
    layOut(shown);
    const qint64 took = clock.elapsed();
    qInfo("balloon text of %lld characters laid out in %lld ms", qint64(shown.size()), took);
    QVERIFY2(took < 50, qPrintable(QString::number(took) + " ms"));
}

void tst_SystemTray::emptyGrabOpensNoEditor_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<bool>("openBefore");
    QTest::newRow("single editor, none open") << true << false;
    QTest::newRow("single editor open") << true << true;
    QTest::newRow("main window, none open") << false << false;
    QTest::newRow("main window open") << false << true;
}

void tst_SystemTray::emptyGrabOpensNoEditor()
{
    QFETCH(bool, single);
    QFETCH(bool, openBefore);
    setSingleMode(single);
    SystemTray tray;
    BalloonRecorder balloons(tray);
    qint64 pictureBefore = 0;
    if (openBefore) {
        tray.NormalScreenShot();
        QTRY_VERIFY(captureShown(tray));
        if (single)
            pictureBefore = tray.currentSingleEditor()->picture.cacheKey();
    }
    QPointer<CScreen> singleBefore = tray.currentSingleEditor();
    QPointer<MainWindow> windowBefore = tray.currentExtendedEditor();

    int grabs = 0;
    CDesktopGrabber::setGrabOverride([&grabs](QScreen *) {
        ++grabs;
        return QPixmap();
    });
    tray.NormalScreenShot();
    QTRY_COMPARE(balloons.shown.size(), 1);
    QCOMPARE(grabs, 1);
    QCOMPARE(balloons.shown.at(0).title, QStringLiteral("Screenshot"));
    QVERIFY2(balloons.shown.at(0).text.startsWith(QStringLiteral("Error:")),
             qPrintable(balloons.shown.at(0).text));
    QCOMPARE(balloons.shown.at(0).icon, QSystemTrayIcon::Warning);
    QCOMPARE(balloons.shown.at(0).msecs, 10000);

    // Let a document that was made for the grab go.
    QTest::qWait(50);
    QCOMPARE(tray.currentSingleEditor(), singleBefore.data());
    QCOMPARE(tray.currentExtendedEditor(), windowBefore.data());
    const QWidgetList windows = QApplication::topLevelWidgets();
    const int editors = int(std::count_if(windows.begin(), windows.end(), [](QWidget *w) {
        return (qobject_cast<CScreen *>(w) || qobject_cast<MainWindow *>(w));
    }));
    QCOMPARE(editors, openBefore ? 1 : 0);
    if (openBefore && single) {
        // The editor keeps the picture it had.
        QCOMPARE(singleBefore->picture.cacheKey(), pictureBefore);
        QVERIFY(singleBefore->isVisible());
    } else if (openBefore) {
        QCOMPARE(windowBefore->area()->subWindowList().size(), 1);
    }
}

void tst_SystemTray::quitAsksAboutUnsavedDrawing_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("quits");
    const int discard = QMessageBox::Discard, cancel = QMessageBox::Cancel;
    QTest::newRow("single editor, nothing drawn") << true << false << cancel << true;
    QTest::newRow("single editor, drawn, discard") << true << true << discard << true;
    QTest::newRow("single editor, drawn, cancel") << true << true << cancel << false;
    QTest::newRow("main window, nothing drawn") << false << false << cancel << true;
    QTest::newRow("main window, drawn, discard") << false << true << discard << true;
    QTest::newRow("main window, drawn, cancel") << false << true << cancel << false;
}

void tst_SystemTray::quitAsksAboutUnsavedDrawing()
{
    QFETCH(bool, single);
    QFETCH(bool, drawn);
    QFETCH(int, answer);
    QFETCH(bool, quits);
    setSingleMode(single);
    SystemTray tray;
    tray.NormalScreenShot();
    QTRY_VERIFY(captureShown(tray));
    CScreen *canvas = single ? tray.currentSingleEditor()
                             : tray.currentExtendedEditor()->activeScreenForm()->screen;
    QVERIFY(!canvas->isModified());
    if (drawn)
        drawRectangle(canvas);
    QCOMPARE(canvas->isModified(), drawn);

    QAction *quit = tray.menu()->actions().constLast();
    QCOMPARE(quit->text(), QStringLiteral("&Quit"));
    BoxAnswerer answerer{QMessageBox::StandardButton(answer)};
    // Quitting ends the application's event loop, so the test runs one.
    QTimer::singleShot(0, quit, &QAction::trigger);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, qApp, [] { QCoreApplication::exit(7); });
    giveUp.start(1500);
    const int result = QApplication::exec();
    QCOMPARE(result == 0, quits);
    // One question at most, however many windows go.
    QCOMPARE(answerer.count, drawn ? 1 : 0);
    if (drawn)
        QCOMPARE(answerer.buttons, QMessageBox::Discard | QMessageBox::Cancel);
    if (!quits) {
        QVERIFY(canvas->isVisible());
        QVERIFY(canvas->isModified());
    }
}

QTEST_MAIN(tst_SystemTray)
#include "tst_systemtray.moc"

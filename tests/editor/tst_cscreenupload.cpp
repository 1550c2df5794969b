#include "canvasfixture.h"
#include "cmdiscreenform.h"
#include "cmytoolbar.h"
#include "cscreen.h"
#include "ctoolaction.h"
#include "mainwindow.h"
#include "testhttpserver.h"
#include "testsettings.h"

#include <QActionGroup>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

using namespace canvas;

// Uploads from a canvas against a host on the loopback: what an upload's end
// leaves of the canvas's work and of the Upload button.

namespace {

CToolAction *uploadAction(CMyToolBar *bar)
{
    for (QAction *a : bar->toolGroup->actions())
        if (auto *t = qobject_cast<CToolAction *>(a); t && t->type == dtUpload)
            return t;
    return nullptr;
}

// A port that nothing listens on, free to be listened on later.
quint16 closedPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return 0;
    return probe.serverPort();
}

void uploadTo(quint16 port)
{
    qputenv("QUORVANE_UPLOAD_HOST", "127.0.0.1:" + QByteArray::number(port));
}

// A blank document of the main window, made the active one.
CMdiScreenForm *addDocument(MainWindow &w)
{
    CMdiScreenForm *form = nullptr;
    QMetaObject::invokeMethod(&w, "createMdiScreenForm", Q_RETURN_ARG(CMdiScreenForm *, form));
    form->newImage(60, 40);
    form->show();
    w.findChild<QMdiArea *>()->setActiveSubWindow(
        qobject_cast<QMdiSubWindow *>(form->parentWidget()));
    return form;
}

void closeDocument(CMdiScreenForm *form)
{
    QPointer<CMdiScreenForm> guard(form);
    form->parentWidget()->close();
    QTRY_VERIFY(guard.isNull());
}

} // namespace

class tst_CScreenUpload : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void failedUploadKeepsTheWork();
    void singleEditorClosedWhileUploading();
    void documentClosedWhileUploading_data();
    void documentClosedWhileUploading();
};

void tst_CScreenUpload::initTestCase()
{
    QVERIFY(TestSettings::isolated());
    qRegisterMetaType<DrawTools>("DrawTools");
}

void tst_CScreenUpload::init()
{
    TestSettings::clear();
}

void tst_CScreenUpload::cleanup()
{
    qunsetenv("QUORVANE_UPLOAD_HOST");
}

void tst_CScreenUpload::failedUploadKeepsTheWork()
{
    const quint16 port = closedPort();
    QVERIFY(port);
    uploadTo(port);

    auto *screen = new CScreen(nullptr, true);
    QPointer<CScreen> guard(screen);
    const auto cleanup = qScopeGuard([&] { delete guard.data(); });
    screen->NewImage(64, 48);
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen));
    screen->ApplyTool(dtRectangle);
    drag(screen, QPoint(10, 10), QPoint(40, 30));
    screen->ApplyTool(dtEllipse);
    drag(screen, QPoint(20, 15), QPoint(60, 45));
    const QList<CVectorObject *> objects = screen->objects;
    QCOMPARE(objects.size(), 2);
    const QImage picture = argb(screen->picture);
    const QImage view = shot(screen);
    QSignalSpy tray(screen, &CScreen::ShowMessageInTray);

    CToolAction *upload = uploadAction(screen->toolBar);
    QVERIFY(upload);
    upload->trigger();
    QVERIFY(!upload->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(tray.size(), 2, 10000);
    QVERIFY2(tray.at(1).at(0).toString().startsWith(QLatin1String("Error:")),
             qPrintable(tray.at(1).at(0).toString()));

    // Everything is still there, and Upload can be pressed again.
    QTest::qWait(50);
    QVERIFY(!guard.isNull());
    QVERIFY(screen->isVisible());
    QCOMPARE(screen->objects, objects);
    QCOMPARE(argb(screen->picture), picture);
    QCOMPARE(shot(screen), view);
    QVERIFY(upload->isEnabled());

    TestHttpServer host;
    QVERIFY(host.start(port));
    host.setResponse(TestHttpServer::response("page\\rforum\\rblog\\rshort\\rfile"));
    upload->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(tray.size(), 4, 10000);
    QVERIFY(host.headerReceived());
    QVERIFY2(tray.at(3).at(0).toString().startsWith(QLatin1String("Link to your screenshot:")),
             qPrintable(tray.at(3).at(0).toString()));
    // A link ends the work.
    QTRY_VERIFY(guard.isNull());
}

void tst_CScreenUpload::singleEditorClosedWhileUploading()
{
    TestHttpServer host;
    host.setSilent(true);
    QVERIFY(host.start());
    uploadTo(host.serverPort());

    auto *screen = new CScreen(nullptr, true);
    QPointer<CScreen> guard(screen);
    screen->NewImage(40, 30);
    screen->show();
    CToolAction *upload = uploadAction(screen->toolBar);
    QVERIFY(upload);
    QSignalSpy reports(screen, &CScreen::ShowMessageInTray);
    upload->trigger();
    QTRY_VERIFY(host.headerReceived());
    QVERIFY(!upload->isEnabled());
    QCOMPARE(reports.size(), 1);
    // The bar goes with the editor, so only its last change can show that
    // Upload was given back; the next editor's bar is new and enabled anyway.
    bool givenBack = false;
    connect(upload, &QAction::changed, upload, [&] { givenBack = upload->isEnabled(); });
    // Escape with nothing selected and no tool picked closes the editor.
    QTest::keyClick(screen, Qt::Key_Escape);
    QTRY_VERIFY(guard.isNull());
    QVERIFY(givenBack);
    // The upload ended with the editor and says nothing: no error balloon for
    // a picture the user closed.
    QTest::qWait(200);
    QCOMPARE(reports.size(), 1);

    CScreen next(nullptr, true);
    next.NewImage(40, 30);
    next.show();
    QVERIFY(uploadAction(next.toolBar)->isEnabled());
}

void tst_CScreenUpload::documentClosedWhileUploading_data()
{
    QTest::addColumn<bool>("otherDocument");
    QTest::newRow("the last document") << false;
    QTest::newRow("another document open") << true;
}

void tst_CScreenUpload::documentClosedWhileUploading()
{
    QFETCH(bool, otherDocument);
    TestHttpServer host;
    host.setSilent(true);
    QVERIFY(host.start());
    uploadTo(host.serverPort());

    MainWindow w;
    w.show();
    CMdiScreenForm *other = otherDocument ? addDocument(w) : nullptr;
    CMdiScreenForm *uploading = addDocument(w);
    CToolAction *upload = uploadAction(w.bar());
    QVERIFY(upload);
    QVERIFY(upload->isEnabled());
    upload->trigger();
    QTRY_VERIFY(host.headerReceived());
    QVERIFY(!upload->isEnabled());

    if (other) {
        // A document without an upload going leaves the button to the one running.
        closeDocument(other);
        QVERIFY(!upload->isEnabled());
        addDocument(w);
    }
    closeDocument(uploading);
    if (!otherDocument)
        addDocument(w);
    QVERIFY(upload->isEnabled());
    QVERIFY(!upload->isChecked());
}

QTEST_MAIN(tst_CScreenUpload)
#include "tst_cscreenupload.moc"

#include "boxanswerer.h"
#include "cmdiscreenform.h"
#include "cmytoolbar.h"
#include "cscreen.h"
#include "csettings.h"
#include "ctoolaction.h"
#include "damagedpng.h"
#include "mainwindow.h"
#include "modaldriver.h"
#include "objects/cvectorobject.h"
#include "testsettings.h"

#include <QActionGroup>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

QMenu *menu(MainWindow &w, const QString &title)
{
    const QList<QAction *> menus = w.menuBar()->actions();
    for (QAction *a : menus) {
        if (a->text() == title)
            return a->menu();
    }
    return nullptr;
}

QAction *action(QMenu *menu, const QString &text)
{
    const QList<QAction *> actions = menu->actions();
    for (QAction *a : actions) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

CToolAction *tool(MainWindow &w, DrawTools type)
{
    const QList<QAction *> actions = w.bar()->toolGroup->actions();
    for (QAction *a : actions) {
        auto *t = qobject_cast<CToolAction *>(a);
        if (t && t->type == type)
            return t;
    }
    return nullptr;
}

// A blank document, made the active one.
CMdiScreenForm *addDocument(MainWindow &w, int width = 200, int height = 150)
{
    CMdiScreenForm *form = nullptr;
    QMetaObject::invokeMethod(&w, "createMdiScreenForm", Q_RETURN_ARG(CMdiScreenForm *, form));
    form->newImage(width, height);
    form->show();
    w.area()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(form->parentWidget()));
    return form;
}

void mouse(QWidget *target, QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers = {})
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, modifiers);
    QApplication::sendEvent(target, &event);
}

void drag(QWidget *target, QPoint from, QPoint to, Qt::KeyboardModifiers atRelease = {})
{
    mouse(target, QEvent::MouseButtonPress, from);
    mouse(target, QEvent::MouseMove, (from + to) / 2);
    mouse(target, QEvent::MouseMove, to);
    mouse(target, QEvent::MouseButtonRelease, to, atRelease);
}

void click(QWidget *target, QPoint at)
{
    mouse(target, QEvent::MouseButtonPress, at);
    mouse(target, QEvent::MouseButtonRelease, at);
}

QColor pixel(QWidget *widget, QPoint at)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32).pixelColor(at);
}

// Answers every modal dialog that opens while it lives, recording the parent.
class DialogCounter : public QObject
{
public:
    DialogCounter()
    {
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, [this] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                parents << dialog->parentWidget();
                dialog->reject();
            }
        });
        timer.start();
    }
    QList<QWidget *> parents;

private:
    QTimer timer;
};

// A point on the left edge of the rectangle the tests draw from (20, 20) to (80, 60).
const QPoint onRectangle(20, 40);

void drawRectangle(CScreen *canvas)
{
    canvas->ApplyTool(dtRectangle);
    drag(canvas, QPoint(20, 20), QPoint(80, 60));
}

} // namespace

class tst_MainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void restoresGeometry_data();
    void restoresGeometry();
    void penStatus();
    void readout_data();
    void readout();
    void readoutInPicturePixels();

    void toolAndDeleteReachEveryDocument();
    void addPictureOnlyInActiveDocument();
    void saveComesBeforeReset();
    void uploadReenabledOnlyByFinalReport();
    void escapeResetsBar();

    void commandsFollowActiveDocument();
    void windowMenuListsDocuments();
    void switchLayoutDirection();
    void optionsRunsSettingsDialog();

    void newFileMakesBlankDocument();
    void openLoadsOrDropsDocument();
    void saveWritesChosenFile();
    void failedSaveWarnsAndKeepsDocument();
    void exitClosesProgramWindowsOnly();
    void closeClosesDocumentsAndStoresGeometry();
    void closeAsksAboutUnsavedDrawing_data();
    void closeAsksAboutUnsavedDrawing();
    void closingDocumentsAsksOnce_data();
    void closingDocumentsAsksOnce();
    void exitAsksOnceForAllEditors_data();
    void exitAsksOnceForAllEditors();
};

void tst_MainWindow::initTestCase()
{
    QVERIFY(TestSettings::isolated());
}

void tst_MainWindow::init()
{
    TestSettings::clear();
}

void tst_MainWindow::cleanup()
{
    // Editors own windows of their own (dialogs, the floating bar) that go with them.
    QList<QPointer<QWidget>> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        windows << w;
    for (const QPointer<QWidget> &w : windows) {
        if (w && (qobject_cast<MainWindow *>(w.data())))
            delete w;
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

void tst_MainWindow::restoresGeometry_data()
{
    QTest::addColumn<QVariant>("storedPos");
    QTest::addColumn<QVariant>("storedSize");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QSize>("size");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The default place, moved until the frame of 640 x 480 (borders and
    // title bar as placement counts them) is whole on the screen.
    const QPoint byDefault(qMin(200, screen.right() + 1 - (640 + 16)),
                           qMin(200, screen.bottom() + 1 - (480 + 38)));
    QTest::newRow("nothing stored") << QVariant() << QVariant() << byDefault << QSize(640, 480);
    QTest::newRow("stored") << QVariant(QPoint(30, 40)) << QVariant(QSize(500, 400))
                            << QPoint(30, 40) << QSize(500, 400);
    // Its corner off the screen, but nearly all of it on: it stays.
    const QPoint partly = screen.topLeft() + QPoint(-20, 100);
    QTest::newRow("partly off the left")
        << QVariant(partly) << QVariant(QSize(500, 400)) << partly << QSize(500, 400);
    // Whole at the nearest corner, its frame counted.
    QTest::newRow("on no screen") << QVariant(QPoint(-5000, 9000)) << QVariant(QSize(500, 400))
                                  << QPoint(screen.left(), screen.bottom() + 1 - (400 + 38))
                                  << QSize(500, 400);
    // A size edited by hand: never larger than the screen, never empty.
    const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
    QTest::newRow("larger than the screen")
        << QVariant(QPoint(30, 40)) << QVariant(QSize(1000000, 1000000)) << QPoint(30, 40) << room;
    QTest::newRow("no size") << QVariant(QPoint(30, 40)) << QVariant(QSize(0, 0)) << QPoint(30, 40)
                             << QSize(640, 480);
}

void tst_MainWindow::restoresGeometry()
{
    QFETCH(QVariant, storedPos);
    QFETCH(QVariant, storedSize);
    QFETCH(QPoint, pos);
    QFETCH(QSize, size);
    {
        QSettings s(QStringLiteral("Olvenmark Works"), QStringLiteral("Quorvane"));
        if (storedPos.isValid())
            s.setValue(QStringLiteral("MainWindowPosition"), storedPos);
        if (storedSize.isValid())
            s.setValue(QStringLiteral("MainWindowSize"), storedSize);
    }
    MainWindow w;
    QCOMPARE(w.pos(), pos);
    QCOMPARE(w.size(), size);
    QCOMPARE(w.windowTitle(), QStringLiteral("Quorvane Plus"));
    QVERIFY(w.isHidden());
    QVERIFY(w.testAttribute(Qt::WA_DeleteOnClose));
}

void tst_MainWindow::penStatus()
{
    {
        MainWindow w;
        QCOMPARE(w.penWidth()->text(), QStringLiteral("6px"));
        QCOMPARE(w.penColor()->pixmap().size(), QSize(17, 14));
        QCOMPARE(w.penColor()->pixmap().toImage().pixelColor(8, 7), QColor(Qt::red));
        QVERIFY(w.objectInfo()->text().isEmpty());
        QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Ready"));

        emit w.bar()->signal_PenColorIsChanged(QColor(Qt::blue));
        emit w.bar()->signal_PenWidthIsChanged(12);
        QCOMPARE(w.penColor()->pixmap().toImage().pixelColor(8, 7), QColor(Qt::blue));
        QCOMPARE(w.penWidth()->text(), QStringLiteral("12px"));
    }
    QSettings s(QStringLiteral("Olvenmark Works"), QStringLiteral("Quorvane"));
    s.setValue(QStringLiteral("DefaultPenWidth"), QStringLiteral("wide"));
    s.setValue(QStringLiteral("DefaultPenColor"), QColor(Qt::green));
    MainWindow w;
    // Not a width: the default one.
    QCOMPARE(w.penWidth()->text(), QStringLiteral("6px"));
    QCOMPARE(w.penColor()->pixmap().toImage().pixelColor(8, 7), QColor(Qt::green));
}

void tst_MainWindow::readout_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<int>("tool");
    QTest::addColumn<QString>("text");
    QTest::newRow("rectangle") << QPointF(10, 20) << QPointF(110, 70) << int(dtRectangle)
                               << "Pos:(10:20) Size:(100x50)";
    QTest::newRow("negative size")
        << QPointF(50, 60) << QPointF(20, 40) << int(dtCrop) << "Pos:(50:60) Size:(-30x-20)";
    QTest::newRow("large and fractional") << QPointF(1234567, 12.5) << QPointF(1234667, 112.5)
                                          << int(dtBlur) << "Pos:(1.23457e+06:12.5) Size:(100x100)";
    QTest::newRow("line") << QPointF(0, 0) << QPointF(30, 40) << int(dtLine)
                          << "Pos:(0:0) Len:50 Angle:306";
    QTest::newRow("arrow, truncated length")
        << QPointF(5, 5) << QPointF(15, -5) << int(dtArrow) << "Pos:(5:5) Len:14 Angle:45";
    QTest::newRow("leftward line")
        << QPointF(100, 10) << QPointF(40, 10) << int(dtLine) << "Pos:(100:10) Len:60 Angle:180";
    QTest::newRow("truncated angle")
        << QPointF(0, 0) << QPointF(10, -1) << int(dtArrowBug) << "Pos:(0:0) Len:10 Angle:5";
}

void tst_MainWindow::readout()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(int, tool);
    QFETCH(QString, text);
    MainWindow w;
    CMdiScreenForm *form = addDocument(w);
    // Through the document's own connection, as a drawing object reports it.
    emit form->screen->signal_ObjectInfoChanged(from, to, DrawTools(tool));
    QCOMPARE(w.objectInfo()->text(), text);
}

// The document shows its picture inside a one-pixel frame: what the readout
// says is where the rectangle lies on the picture. It says nothing once the
// last document has closed.
void tst_MainWindow::readoutInPicturePixels()
{
    MainWindow w;
    addDocument(w);
    CMdiScreenForm *second = addDocument(w);
    drawRectangle(second->screen);
    QCOMPARE(w.objectInfo()->text(), QStringLiteral("Pos:(19:19) Size:(60x40)"));

    QTemporaryDir dir;
    QVERIFY(second->screen->SaveToFile(dir.filePath(QStringLiteral("shot.png"))));
    w.area()->activeSubWindow()->close();
    QTRY_COMPARE(w.area()->subWindowList().size(), 1);
    QVERIFY(!w.objectInfo()->text().isEmpty());
    w.area()->subWindowList().first()->close();
    QTRY_VERIFY(w.area()->subWindowList().isEmpty());
    QVERIFY(w.objectInfo()->text().isEmpty());
}

void tst_MainWindow::toolAndDeleteReachEveryDocument()
{
    MainWindow w;
    w.show();
    QList<CMdiScreenForm *> forms;
    for (int i = 0; i < 3; ++i)
        forms << addDocument(w);
    tool(w, dtRectangle)->trigger();
    // Ctrl at the release keeps the tool, so each document draws with the one pick.
    for (CMdiScreenForm *form : forms) {
        drag(form->screen, QPoint(20, 20), QPoint(80, 60), Qt::ControlModifier);
        QCOMPARE(pixel(form->screen, onRectangle), QColor(Qt::red));
    }
    QVERIFY(tool(w, dtRectangle)->isChecked());

    QTest::keyClick(&w, Qt::Key_Escape); // back to selecting, in every document
    QVERIFY(!tool(w, dtRectangle)->isChecked());

    for (CMdiScreenForm *form : forms)
        click(form->screen, onRectangle);
    QVERIFY(tool(w, dtDelete)->isEnabled());
    tool(w, dtDelete)->trigger();
    for (CMdiScreenForm *form : forms)
        QCOMPARE(pixel(form->screen, onRectangle), QColor(Qt::white));
    QVERIFY(!tool(w, dtDelete)->isEnabled());
}

void tst_MainWindow::addPictureOnlyInActiveDocument()
{
    MainWindow w;
    w.show();
    CMdiScreenForm *first = addDocument(w);
    addDocument(w);
    w.area()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(first->parentWidget()));
    {
        DialogCounter dialogs;
        tool(w, dtPicture)->trigger();
        QCOMPARE(dialogs.parents, QList<QWidget *>{first->screen});
    }
    QVERIFY(!tool(w, dtPicture)->isChecked());

    w.area()->setActiveSubWindow(nullptr);
    QVERIFY(!w.activeScreenForm());
    DialogCounter dialogs;
    QMetaObject::invokeMethod(&w, "slot_ActionTriggered", Q_ARG(DrawTools, dtPicture));
    QTest::qWait(50);
    QVERIFY(dialogs.parents.isEmpty());
}

void tst_MainWindow::saveComesBeforeReset()
{
    QTemporaryDir dir;
    MainWindow w;
    w.show();
    CMdiScreenForm *form = addDocument(w);
    addDocument(w);
    w.area()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(form->parentWidget()));
    tool(w, dtRectangle)->trigger();
    drag(form->screen, QPoint(20, 20), QPoint(80, 60));
    click(form->screen, onRectangle); // selected: its handles show
    QVERIFY(tool(w, dtDelete)->isEnabled());

    const QString selected = dir.filePath(QStringLiteral("selected.png"));
    CVectorObject *rectangle = form->screen->objects.first();
    int stateAtSave = osIdle;
    ModalDriver first([&](QWidget *dialog) {
        stateAtSave = rectangle->state;
        ModalDriver::chooseFile(selected)(dialog);
    });
    tool(w, dtSave)->trigger();
    QVERIFY(first.seen());
    QVERIFY2(stateAtSave != osIdle, "the save ran after the reset");
    // The reset that follows the save deselected the object and dropped Delete.
    QCOMPARE(rectangle->state, int(osIdle));
    QVERIFY(!tool(w, dtDelete)->isEnabled());
    QVERIFY(!tool(w, dtSave)->isChecked());

    const QString plain = dir.filePath(QStringLiteral("plain.png"));
    ModalDriver second(ModalDriver::chooseFile(plain));
    tool(w, dtSave)->trigger();
    QVERIFY(second.seen());

    // Handles are never saved: both files hold the same picture.
    const QImage withSelection = QImage(selected);
    QVERIFY(!withSelection.isNull());
    QCOMPARE(withSelection.size(), QSize(200, 150));
    QCOMPARE(withSelection, QImage(plain));
}

void tst_MainWindow::uploadReenabledOnlyByFinalReport()
{
    MainWindow w;
    CMdiScreenForm *form = addDocument(w);
    CToolAction *upload = tool(w, dtUpload);
    upload->setEnabled(false); // as the bar leaves it when an upload starts
    QSignalSpy tray(&w, &MainWindow::ShowTrayMessage);

    emit form->screen->ShowMessageInTray(QStringLiteral("Uploading\nPlease wait..."), false);
    QVERIFY(!upload->isEnabled());
    emit form->screen->ShowMessageInTray(QStringLiteral("Error:Host not found"), true);
    QVERIFY(upload->isEnabled());

    QCOMPARE(tray.size(), 2);
    QCOMPARE(tray.at(0).at(0).toString(), QStringLiteral("Uploading\nPlease wait..."));
    QCOMPARE(tray.at(1).at(0).toString(), QStringLiteral("Error:Host not found"));
}

void tst_MainWindow::escapeResetsBar()
{
    MainWindow w;
    w.show();
    CMdiScreenForm *form = addDocument(w);
    tool(w, dtEllipse)->trigger();
    QVERIFY(tool(w, dtEllipse)->isChecked());
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!tool(w, dtEllipse)->isChecked());
    // No tool any more: a press on the canvas draws nothing.
    drag(form->screen, QPoint(20, 20), QPoint(80, 60));
    QCOMPARE(pixel(form->screen, onRectangle), QColor(Qt::white));
}

void tst_MainWindow::commandsFollowActiveDocument()
{
    MainWindow w;
    w.show();
    QMenu *file = menu(w, QStringLiteral("&File"));
    QMenu *edit = menu(w, QStringLiteral("&Edit"));
    QMenu *window = menu(w, QStringLiteral("&Window"));
    QVERIFY(file && edit && window && menu(w, QStringLiteral("&Tools")));
    QVERIFY(action(menu(w, QStringLiteral("&Tools")), QStringLiteral("Options...")));

    // The Edit menu holds the bar's own actions.
    QList<QAction *> editTools = edit->actions();
    editTools.removeLast(); // the menu's closing separator
    QCOMPARE(editTools, w.bar()->toolGroup->actions());

    const QStringList windowCommands{"Cl&ose",   "Close &All", "&Tile",
                                     "&Cascade", "Ne&xt",      "Pre&vious"};
    auto check = [&](bool enabled) {
        QCOMPARE(action(file, QStringLiteral("&Save"))->isEnabled(), enabled);
        QCOMPARE(w.bar()->toolGroup->isEnabled(), enabled);
        QCOMPARE(tool(w, dtRectangle)->isEnabled(), enabled);
        for (const QString &text : windowCommands)
            QVERIFY2(action(window, text)->isEnabled() == enabled, qPrintable(text));
        QCOMPARE(window->actions().at(8)->isSeparator(), true);
        QCOMPARE(window->actions().at(8)->isVisible(), enabled);
        for (const QString &text :
             QStringList{"&New", "&Open...", "Switch layout direction", "E&xit"})
            QVERIFY(action(file, text)->isEnabled());
    };
    check(false);
    CMdiScreenForm *form = addDocument(w);
    check(true);
    form->parentWidget()->close(); // the sub-window, as its title bar closes it
    QTRY_VERIFY(w.area()->subWindowList().isEmpty());
    check(false);
}

void tst_MainWindow::windowMenuListsDocuments()
{
    MainWindow w;
    w.show();
    QList<CMdiScreenForm *> forms;
    for (int i = 0; i < 12; ++i) {
        forms << addDocument(w, 40, 30);
        forms.last()->setWindowTitle(QStringLiteral("doc%1").arg(i + 1));
    }
    w.area()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(forms.at(3)->parentWidget()));
    QMenu *window = menu(w, QStringLiteral("&Window"));
    emit window->aboutToShow();

    const QList<QAction *> all = window->actions();
    QCOMPARE(all.size(), 9 + 12); // the fixed commands, then one entry per document
    QStringList texts;
    QList<int> checked;
    for (int i = 9; i < all.size(); ++i) {
        texts << all.at(i)->text();
        QVERIFY(all.at(i)->isCheckable());
        if (all.at(i)->isChecked())
            checked << i - 9;
    }
    QCOMPARE(texts,
             (QStringList{"&1 doc1", "&2 doc2", "&3 doc3", "&4 doc4", "&5 doc5", "&6 doc6",
                          "&7 doc7", "&8 doc8", "&9 doc9", "10 doc10", "11 doc11", "12 doc12"}));
    QCOMPARE(checked, QList<int>{3});

    // Choosing an entry activates its document; a rebuild moves the check mark.
    all.at(9 + 10)->trigger();
    QCOMPARE(w.activeScreenForm(), forms.at(10));
    emit window->aboutToShow();
    QVERIFY(window->actions().at(9 + 10)->isChecked());
    QVERIFY(!window->actions().at(9 + 3)->isChecked());
}

void tst_MainWindow::switchLayoutDirection()
{
    MainWindow w;
    w.show();
    QAction *toggle =
        action(menu(w, QStringLiteral("&File")), QStringLiteral("Switch layout direction"));
    toggle->trigger();
    QCOMPARE(QApplication::layoutDirection(), Qt::RightToLeft);
    QCOMPARE(w.bar()->layoutDirection(), Qt::RightToLeft);
    toggle->trigger();
    QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
}

void tst_MainWindow::newFileMakesBlankDocument()
{
    MainWindow w;
    w.show();
    QAction *newAction = action(menu(w, QStringLiteral("&File")), QStringLiteral("&New"));
    {
        ModalDriver driver(ModalDriver::reject());
        newAction->trigger();
        QVERIFY(driver.seen());
        QCOMPARE(driver.dialogClass(), QStringLiteral("CNewFile"));
    }
    QVERIFY(w.area()->subWindowList().isEmpty());

    ModalDriver driver(ModalDriver::accept());
    newAction->trigger();
    QVERIFY(driver.seen());
    QCOMPARE(w.area()->subWindowList().size(), 1);
    CMdiScreenForm *form = w.activeScreenForm();
    QVERIFY(form);
    QVERIFY(form->windowTitle().startsWith(QStringLiteral("Screen")));
    QCOMPARE(form->screen->size(), QSize(642, 482));
    QVERIFY(w.area()->activeSubWindow()->isMaximized());
}

void tst_MainWindow::openLoadsOrDropsDocument()
{
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    {
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not an image");
    }
    const QString good = dir.filePath(QStringLiteral("good.png"));
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(good));

    // Reading a pipe would wait for good.
    const QString pipe = dir.filePath(QStringLiteral("pipe.png"));
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Read as its chunk claims, it would cost 2 GiB and half a minute.
    const QString damaged = dir.filePath(QStringLiteral("damaged.png"));
    QVERIFY(DamagedPng::write(damaged));
    const QMap<QString, QString> reasons{
        {broken, QStringLiteral("Unsupported image format")},
        {pipe, QStringLiteral("Not a regular file")},
        {damaged, QStringLiteral("its tEXt chunk claims 2147483647 bytes")}};

    MainWindow w;
    w.show();
    QAction *openAction = action(menu(w, QStringLiteral("&File")), QStringLiteral("&Open..."));
    for (const QString &refused : {broken, pipe, damaged}) {
        std::unique_ptr<ModalDriver> warning;
        QString shown;
        ModalDriver driver([&](QWidget *dialog) {
            warning = std::make_unique<ModalDriver>([&](QWidget *box) {
                if (auto *message = qobject_cast<QMessageBox *>(box)) {
                    shown = message->text();
                    QCOMPARE(message->icon(), QMessageBox::Warning);
                }
                static_cast<QDialog *>(box)->reject();
            });
            ModalDriver::chooseFile(refused)(dialog);
        });
        openAction->trigger();
        QVERIFY(driver.seen());
        QVERIFY(warning && warning->seen());
        QVERIFY2(shown.contains(QDir::toNativeSeparators(refused)), qPrintable(shown));
        QVERIFY2(shown.contains(reasons.value(refused)), qPrintable(shown));
        QTRY_VERIFY(w.area()->subWindowList().isEmpty());
        QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Ready"));
    }

    ModalDriver driver(ModalDriver::chooseFile(good));
    openAction->trigger();
    QCOMPARE(w.area()->subWindowList().size(), 1);
    QCOMPARE(w.activeScreenForm()->windowTitle(), good);
    QCOMPARE(w.activeScreenForm()->screen->size(), QSize(32, 22));
    QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("File loaded"));
}

void tst_MainWindow::saveWritesChosenFile()
{
    QTemporaryDir dir;
    {
        QSettings s(QStringLiteral("Olvenmark Works"), QStringLiteral("Quorvane"));
        s.setValue(QStringLiteral("LastSaveDirectory"), dir.path());
    }
    MainWindow w;
    w.show();
    addDocument(w, 50, 40);
    QAction *saveAction = action(menu(w, QStringLiteral("&File")), QStringLiteral("&Save"));

    QString proposed;
    {
        ModalDriver driver([&](QWidget *dialog) {
            auto *files = qobject_cast<QFileDialog *>(dialog);
            proposed = files->selectedFiles().value(0);
            files->reject();
        });
        saveAction->trigger();
        QVERIFY(driver.seen());
    }
    QVERIFY2(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(dir.path()) +
                                QStringLiteral("/screenshot_\\d{4}(_\\d\\d){5}\\.png$"))
                 .match(proposed)
                 .hasMatch(),
             qPrintable(proposed));
    QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Ready"));

    const QString target = dir.filePath(QStringLiteral("shot.png"));
    ModalDriver driver(ModalDriver::chooseFile(target));
    saveAction->trigger();
    QVERIFY(driver.seen());
    const QImage saved = QImage(target);
    QCOMPARE(saved.size(), QSize(50, 40));
    QCOMPARE(saved.pixelColor(10, 10), QColor(Qt::white));
    QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("File saved"));
}

void tst_MainWindow::failedSaveWarnsAndKeepsDocument()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("no such folder/shot.png"));
    MainWindow w;
    w.show();
    CMdiScreenForm *form = addDocument(w, 50, 40);

    std::unique_ptr<ModalDriver> warning;
    QString shown;
    ModalDriver fileDialog([&](QWidget *dialog) {
        warning = std::make_unique<ModalDriver>([&](QWidget *box) {
            if (auto *message = qobject_cast<QMessageBox *>(box)) {
                shown = message->text();
                QCOMPARE(message->icon(), QMessageBox::Warning);
            }
            static_cast<QDialog *>(box)->reject();
        });
        ModalDriver::chooseFile(target)(dialog);
    });
    action(menu(w, QStringLiteral("&File")), QStringLiteral("&Save"))->trigger();
    QVERIFY(fileDialog.seen());
    QVERIFY(warning && warning->seen());
    QCOMPARE(warning->dialogClass(), QStringLiteral("QMessageBox"));
    QVERIFY2(shown.contains(QDir::toNativeSeparators(target)), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("No such file or directory")), qPrintable(shown));
    QVERIFY(!QFile::exists(target));
    QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Ready"));
    QCOMPARE(w.activeScreenForm(), form);
}

void tst_MainWindow::exitClosesProgramWindowsOnly()
{
    auto *w = new MainWindow;
    QPointer<MainWindow> window = w;
    w->show();
    addDocument(*w);
    QWidget other; // another window of the program, as the single editor is
    other.show();
    QWidget trayIconWindow; // as the toolkit keeps it for a tray icon on X11
    trayIconWindow.setAttribute(Qt::WA_QuitOnClose, false);
    trayIconWindow.show();

    action(menu(*w, QStringLiteral("&File")), QStringLiteral("E&xit"))->trigger();
    QTRY_VERIFY(window.isNull());
    QVERIFY(!other.isVisible());
    QVERIFY(trayIconWindow.isVisible());
}

void tst_MainWindow::closeClosesDocumentsAndStoresGeometry()
{
    auto *w = new MainWindow;
    QPointer<MainWindow> window = w;
    w->show();
    QPointer<CMdiScreenForm> a = addDocument(*w);
    QPointer<CMdiScreenForm> b = addDocument(*w);
    w->move(120, 90);
    w->resize(700, 500);
    const QPoint pos = w->pos();
    QVERIFY(w->close());
    QTRY_VERIFY(window.isNull());
    QVERIFY(a.isNull() && b.isNull());
    QSettings s(QStringLiteral("Olvenmark Works"), QStringLiteral("Quorvane"));
    QCOMPARE(s.value(QStringLiteral("MainWindowPosition")).toPoint(), pos);
    QCOMPARE(s.value(QStringLiteral("MainWindowSize")).toSize(), QSize(700, 500));
}

void tst_MainWindow::closeAsksAboutUnsavedDrawing_data()
{
    QTest::addColumn<QString>("document"); // "blank", "drawn" or "saved"
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closes");
    const int discard = QMessageBox::Discard, cancel = QMessageBox::Cancel;
    QTest::newRow("nothing drawn") << "blank" << cancel << false << true;
    QTest::newRow("drawn, discard") << "drawn" << discard << true << true;
    QTest::newRow("drawn, cancel") << "drawn" << cancel << true << false;
    QTest::newRow("drawn and saved") << "saved" << cancel << false << true;
}

void tst_MainWindow::closeAsksAboutUnsavedDrawing()
{
    QFETCH(QString, document);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closes);
    QTemporaryDir dir;
    auto *w = new MainWindow;
    QPointer<MainWindow> window = w;
    w->show();
    addDocument(*w); // never drawn on
    QPointer<CMdiScreenForm> form = addDocument(*w);
    if (document != QLatin1String("blank"))
        drawRectangle(form->screen);
    if (document == QLatin1String("saved"))
        QVERIFY(form->saveImage(dir.filePath(QStringLiteral("shot.png"))));

    BoxAnswerer answerer{QMessageBox::StandardButton(answer)};
    QCOMPARE(w->close(), closes);
    QCOMPARE(answerer.count, asked ? 1 : 0);
    if (closes) {
        QTRY_VERIFY(window.isNull());
    } else {
        // Everything stays as it was, drawing included.
        QVERIFY(w->isVisible());
        QCOMPARE(w->area()->subWindowList().size(), 2);
        QCOMPARE(form->screen->objects.size(), 1);
        delete w;
    }
}

void tst_MainWindow::closingDocumentsAsksOnce_data()
{
    QTest::addColumn<QString>("command"); // "close", "close all" or "own button"
    QTest::addColumn<QString>("drawn");   // per document, the last one active: 'd'rawn or '-'
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("left");
    const int discard = QMessageBox::Discard, cancel = QMessageBox::Cancel;
    QTest::newRow("close, nothing drawn") << "close"
                                          << "d-" << cancel << false << 1;
    QTest::newRow("close, drawn, discard") << "close"
                                           << "-d" << discard << true << 1;
    QTest::newRow("close, drawn, cancel") << "close"
                                          << "-d" << cancel << true << 2;
    QTest::newRow("button, nothing drawn") << "own button"
                                           << "d-" << cancel << false << 1;
    QTest::newRow("button, drawn, discard") << "own button"
                                            << "-d" << discard << true << 1;
    QTest::newRow("button, drawn, cancel") << "own button"
                                           << "-d" << cancel << true << 2;
    QTest::newRow("close all, nothing drawn") << "close all"
                                              << "--" << cancel << false << 0;
    QTest::newRow("close all, drawn, discard") << "close all"
                                               << "d-d" << discard << true << 0;
    QTest::newRow("close all, drawn, cancel") << "close all"
                                              << "d-d" << cancel << true << 3;
    QTest::newRow("window, two drawn, discard") << "window"
                                                << "dd" << discard << true << 0;
}

// Every way of closing documents asks one question for all the drawing it
// would lose, and keeps everything on Cancel.
void tst_MainWindow::closingDocumentsAsksOnce()
{
    QFETCH(QString, command);
    QFETCH(QString, drawn);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(int, left);
    auto *w = new MainWindow;
    QPointer<MainWindow> window = w;
    w->show();
    QList<QPointer<CMdiScreenForm>> forms;
    for (QChar c : drawn) {
        forms << addDocument(*w);
        if (c == QLatin1Char('d'))
            drawRectangle(forms.last()->screen);
    }

    BoxAnswerer answerer{QMessageBox::StandardButton(answer)};
    QMenu *windowMenu = menu(*w, QStringLiteral("&Window"));
    if (command == QLatin1String("close"))
        action(windowMenu, QStringLiteral("Cl&ose"))->trigger();
    else if (command == QLatin1String("close all"))
        action(windowMenu, QStringLiteral("Close &All"))->trigger();
    else if (command == QLatin1String("own button"))
        forms.last()->parentWidget()->close();
    else
        w->close();
    QCOMPARE(answerer.count, asked ? 1 : 0);
    if (command == QLatin1String("window")) {
        QTRY_VERIFY(window.isNull());
        return;
    }
    QTRY_COMPARE(w->area()->subWindowList().size(), left);
    // Cancel keeps the drawing.
    for (const QPointer<CMdiScreenForm> &form : std::as_const(forms)) {
        if (form)
            QCOMPARE(form->screen->objects.size(), form->screen->isModified() ? 1 : 0);
    }
    if (left == int(forms.size()))
        QVERIFY(
            std::all_of(forms.cbegin(), forms.cend(), [](const auto &f) { return !f.isNull(); }));
    delete w;
}

void tst_MainWindow::exitAsksOnceForAllEditors_data()
{
    QTest::addColumn<bool>("inWindow");
    QTest::addColumn<bool>("inSingleEditor");
    QTest::addColumn<int>("answer");
    const int discard = QMessageBox::Discard, cancel = QMessageBox::Cancel;
    QTest::newRow("nothing drawn") << false << false << cancel;
    QTest::newRow("single editor drawn, cancel") << false << true << cancel;
    QTest::newRow("single editor drawn, discard") << false << true << discard;
    QTest::newRow("both drawn, cancel") << true << true << cancel;
    QTest::newRow("both drawn, discard") << true << true << discard;
}

void tst_MainWindow::exitAsksOnceForAllEditors()
{
    QFETCH(bool, inWindow);
    QFETCH(bool, inSingleEditor);
    QFETCH(int, answer);
    auto *w = new MainWindow;
    QPointer<MainWindow> window = w;
    w->show();
    CMdiScreenForm *form = addDocument(*w);
    if (inWindow)
        drawRectangle(form->screen);
    auto *single = new CScreen(nullptr, true);
    QPointer<CScreen> singleEditor = single;
    single->NewImage(200, 150);
    single->show();
    if (inSingleEditor)
        drawRectangle(single);

    const bool asked = inWindow || inSingleEditor;
    const bool closes = !asked || answer == QMessageBox::Discard;
    BoxAnswerer answerer{QMessageBox::StandardButton(answer)};
    action(menu(*w, QStringLiteral("&File")), QStringLiteral("E&xit"))->trigger();
    QCOMPARE(answerer.count, asked ? 1 : 0);
    if (closes) {
        QTRY_VERIFY(window.isNull() && singleEditor.isNull());
    } else {
        QTest::qWait(50);
        QVERIFY(w->isVisible() && single->isVisible());
        QVERIFY(single->isModified());
        delete single;
        delete w;
    }
}

QTEST_MAIN(tst_MainWindow)
void tst_MainWindow::optionsRunsSettingsDialog()
{
    MainWindow w;
    w.show();
    QAction *options = action(menu(w, QStringLiteral("&Tools")), QStringLiteral("Options..."));
    QVERIFY(options);
    QString title;
    ModalDriver driver([&](QWidget *dialog) {
        QVERIFY(qobject_cast<CSettings *>(dialog));
        QVERIFY(!dialog->parentWidget());
        title = dialog->windowTitle();
        static_cast<QDialog *>(dialog)->reject();
    });
    options->trigger();
    QVERIFY(driver.seen());
    QCOMPARE(title, QStringLiteral("Quorvane v(3.0)"));
    // The dialog is deleted by its opener.
    const QWidgetList windows = QApplication::topLevelWidgets();
    QVERIFY(std::none_of(windows.begin(), windows.end(),
                         [](QWidget *t) { return qobject_cast<CSettings *>(t); }));
}

#include "tst_mainwindow.moc"

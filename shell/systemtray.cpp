#include "systemtray.h"

#include "capture/cdesktopgrabber.h"
#include "capture/cwindowbuffer.h"
#include "capture/cwindowoffscreen.h"
#include "cmytoolbar.h"
#include "cscreen.h"
#include "csettings.h"
#include "mainwindow.h"
#include "settings/cstoredsettings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QElapsedTimer>
#include <QImageReader>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QTimer>

namespace {

// What a balloon shows of a text. Qt lays the balloon out in one go on the
// GUI thread, and a link of most of a megabyte, which an answer may hold,
// held the program for seconds; the clipboard keeps the whole link.
QString balloonText(const QString &text)
{
    constexpr int maxLines = 12;
    constexpr qsizetype maxLineLength = 200;
    const QChar ellipsis(0x2026);
    QStringList lines;
    qsizetype from = 0;
    while (from <= text.size() && lines.size() < maxLines) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = text.size();
        if (end - from > maxLineLength)
            lines.append(text.mid(from, maxLineLength - 1) + ellipsis);
        else
            lines.append(text.mid(from, end - from));
        from = end + 1;
    }
    if (from <= text.size())
        lines.append(ellipsis);
    return lines.join(QLatin1Char('\n'));
}

// The capture view over the desktop it shows, each pixel over the place it
// was taken from: a frameless window of the desktop's geometry, above the
// panels. "Maximized" would be each window manager's own idea (some keep a
// window of the desktop's size off its origin, some leave the panels above
// it), and "full screen" one monitor of several.
void placeOverDesktop(CScreen *editor)
{
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    // The canvas asks for the picture's size and a border, counting device
    // pixels as logical ones on a scaled screen: the desktop's size holds.
    editor->setMinimumSize(desktop.size());
    editor->setMaximumSize(desktop.size());
    editor->setGeometry(desktop);
}

void showOverDesktop(CScreen *editor)
{
    placeOverDesktop(editor);
    // The bar on the monitor where the capture was asked for.
    if (auto *bar = editor->findChild<CMyToolBar *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (const QScreen *here = QGuiApplication::screenAt(QCursor::pos()))
            bar->keepInside(here->availableGeometry());
    }
    editor->show();
    editor->raise();
    editor->activateWindow();
}

} // namespace

SystemTray::SystemTray(QWidget *parent) : QWidget(parent)
{
    settings = CStoredSettings::open();
    buildActions();
    buildTrayIcon();

    const QStringList arguments = QCoreApplication::arguments();
    for (int i = 1; i < arguments.size(); ++i)
        commandLine.ParseArgument(arguments.at(i).toLocal8Bit().constData());
}

SystemTray::~SystemTray()
{
    delete preparedEditor;
    if (extendedEditor) {
        // Closing lets the window store its geometry before it goes.
        disconnect(extendedEditor, &QObject::destroyed, this,
                   &SystemTray::slot_ExtendedEditorDestroyed);
        // The end is decided by now: nothing may hold it up with a question.
        extendedEditor->allowDiscard();
        extendedEditor->close();
        delete extendedEditor;
        extendedEditor = nullptr;
    }
    settings.reset();
}

void SystemTray::buildActions()
{
    quitAction = new QAction(tr("&Quit"), this);
    connect(quitAction, &QAction::triggered, this, &SystemTray::quitAfterAsking);

    screenshotAction = new QAction(tr("&Screenshot"), this);
    connect(screenshotAction, &QAction::triggered, this, &SystemTray::NormalScreenShot);

    delayAction = new QAction(tr("&Screenshot with delay"), this);
    connect(delayAction, &QAction::triggered, this, &SystemTray::DelayScreenshot);

    settingsAction = new QAction(tr("&Settings..."), this);
    connect(settingsAction, &QAction::triggered, this, &SystemTray::Options);

    clipboardAction = new QAction(tr("&Screenshot from clipboard"), this);
    connect(clipboardAction, &QAction::triggered, this, &SystemTray::ClipboardScreenshot);
}

void SystemTray::buildTrayIcon()
{
    trayIconMenu = new QMenu(this);
    trayIconMenu->addAction(screenshotAction);
    trayIconMenu->addSeparator();
    trayIconMenu->addAction(delayAction);
    trayIconMenu->addAction(clipboardAction);
    trayIconMenu->addSeparator();
    trayIconMenu->addAction(settingsAction);
    trayIconMenu->addAction(quitAction);

    trayIcon = new QSystemTrayIcon(this);
    trayIcon->setContextMenu(trayIconMenu);
    connect(trayIcon, &QSystemTrayIcon::activated, this, &SystemTray::iconActivated);
    // Read as the PNG it is: the reader's guessing would load every image
    // plugin into the process at start-up for this one small picture.
    QImageReader reader(QStringLiteral(":/images/mainicon32x32.png"), "PNG");
    reader.setAutoDetectImageFormat(false);
    trayIcon->setIcon(QIcon(QPixmap::fromImage(reader.read())));
    trayIcon->setVisible(true);
    connect(this, &SystemTray::balloonRequested, trayIcon,
            qOverload<const QString &, const QString &, QSystemTrayIcon::MessageIcon, int>(
                &QSystemTrayIcon::showMessage));
}

void SystemTray::scheduleCapture()
{
    QTimer::singleShot(250, this, &SystemTray::slot_OpenSceenShotEditor);
    QElapsedTimer scheduled;
    scheduled.start();
    QTimer::singleShot(0, this, [this, scheduled] { prepareCapture(scheduled); });
    // The main window leaves the screen now, so that the window manager has
    // the timer's time to take it away before the grab.
    hideForCapture();
}

// Whichever editor takes the capture, the picture must not show the main
// window (captures would nest).
void SystemTray::hideForCapture()
{
    if (extendedEditor && extendedEditor->isVisible()) {
        extendedEditor->hide();
        hiddenForCapture = extendedEditor;
    }
}

// The timer leaves a quarter of a second with nothing to do: what the capture
// will need is made ready now, out of sight, so that after the timer only the
// grab and the showing are left.
void SystemTray::prepareCapture(const QElapsedTimer &scheduled)
{
    // With the loop held up elsewhere too little time may be left: the
    // capture then builds everything itself and its timer is not delayed.
    if (scheduled.elapsed() > 100)
        return;
    // The editor's window first: making it asks the X server, which then
    // is busy for a while making the grab's memory ready.
    if (CStoredSettings::value(*settings, CStoredSettings::EditorMode).toBool()) {
        prepareSingleEditor();
        CDesktopGrabber::prepare(QGuiApplication::primaryScreen());
        return;
    }
    CDesktopGrabber::prepare(QGuiApplication::primaryScreen());
    if (extendedEditor || preparedEditor)
        return;
    preparedSources = editorSources();
    preparedEditor = new MainWindow;
    preparedEditor->prepareScreenshot();
}

// A new single editor is built hidden, in its window of the desktop's size,
// with the memory its first paint writes made ready: at 4K, writing fresh
// memory costs more than the grab and the paint themselves. It holds that
// memory only until the capture shows in it or is dropped.
void SystemTray::prepareSingleEditor()
{
    if (singleEditor)
        return;
    preparedSingleEditor = ensureSingleEditor();
    placeOverDesktop(preparedSingleEditor);
    CWindowBuffer::prepare(preparedSingleEditor);
}

// Whether the single editor is the one built for this capture, unseen yet.
bool SystemTray::singleEditorUnseen() const
{
    return singleEditor && singleEditor == preparedSingleEditor && !singleEditor->isVisible();
}

// Everything a new main window and its first document are built from: the
// stored settings, read as a store opened now reads them, and the screens.
QVariantMap SystemTray::editorSources() const
{
    const std::unique_ptr<QSettings> current = CStoredSettings::open();
    QVariantMap sources;
    const QStringList keys = current->allKeys();
    for (const QString &key : keys)
        sources.insert(key, current->value(key));
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i)
        sources.insert(QStringLiteral("/screen/%1").arg(i),
                       QVariantList{screens.at(i)->geometry(), screens.at(i)->availableGeometry()});
    sources.insert(QStringLiteral("/layoutDirection"), int(QGuiApplication::layoutDirection()));
    return sources;
}

// The prepared main window when it is just what would be built now; any
// other is dropped unseen.
MainWindow *SystemTray::takePreparedEditor()
{
    MainWindow *editor = preparedEditor;
    preparedEditor = nullptr;
    if (editor && editorSources() != preparedSources) {
        delete editor;
        editor = nullptr;
    }
    return editor;
}

void SystemTray::ShowUploadedLink(QString Link)
{
    // An error has to be read, and perhaps written down; a result is only a
    // sign that the upload went through.
    const bool error = Link.startsWith(QLatin1String("Error:"));
    showBalloon(tr("Upload"), Link, QSystemTrayIcon::Information, error ? 10000 : 1000);
}

void SystemTray::showBalloon(const QString &title, const QString &text,
                             QSystemTrayIcon::MessageIcon icon, int msecs)
{
    emit balloonRequested(title, balloonText(text), icon, msecs);
}

// Everything open goes with the program; drawing not saved is asked about once.
void SystemTray::quitAfterAsking()
{
    QList<const CScreen *> canvases;
    if (extendedEditor)
        canvases = extendedEditor->documentCanvases();
    if (singleEditor)
        canvases << singleEditor;
    if (!MainWindow::mayDiscard(canvases, nullptr))
        return;
    if (extendedEditor)
        extendedEditor->allowDiscard();
    QCoreApplication::quit();
}

void SystemTray::reportEmptyCapture()
{
    showBalloon(tr("Screenshot"),
                tr("Error: the screen could not be captured; the picture came back empty."),
                QSystemTrayIcon::Warning, 10000);
}

void SystemTray::ScreenSelect()
{
    NormalScreenShot();
}

void SystemTray::QuickScreenShot()
{
    NormalScreenShot();
}

void SystemTray::NormalScreenShot()
{
    scheduleCapture();
}

void SystemTray::DelayScreenshot()
{
    const int seconds =
        CStoredSettings::value(*settings, CStoredSettings::ScreenshotDelayInterval).toInt();
    QTimer::singleShot(seconds * 1000, this, &SystemTray::slot_OpenSceenShotEditor);
}

void SystemTray::ClipboardScreenshot()
{
    editorMode = CStoredSettings::value(*settings, CStoredSettings::EditorMode).toBool();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasImage())
        return;
    if (editorMode) {
        CScreen *editor = ensureSingleEditor();
        editor->PasteFromClipboard();
        editor->showMaximized();
    } else {
        MainWindow *editor = ensureExtendedEditor();
        editor->openClipboardScreenshot();
        bringToFront(editor);
    }
}

void SystemTray::Options()
{
    // The entry does nothing while the dialog is open.
    disconnect(settingsAction, &QAction::triggered, this, &SystemTray::Options);
    auto *dialog = new CSettings(nullptr);
    dialog->setModal(true);
    dialog->exec();
    delete dialog;
    connect(settingsAction, &QAction::triggered, this, &SystemTray::Options);
}

void SystemTray::iconActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger)
        scheduleCapture();
}

CScreen *SystemTray::ensureSingleEditor()
{
    if (!singleEditor) {
        singleEditor = new CScreen(nullptr, true);
        connect(singleEditor, &CScreen::ShowMessageInTray, this, &SystemTray::ShowUploadedLink);
        connect(singleEditor, &QObject::destroyed, this, &SystemTray::slot_SingleEditorDestroyed);
    }
    return singleEditor;
}

MainWindow *SystemTray::ensureExtendedEditor()
{
    if (!extendedEditor)
        adoptExtendedEditor(new MainWindow);
    return extendedEditor;
}

void SystemTray::adoptExtendedEditor(MainWindow *editor)
{
    if (!editor)
        return;
    extendedEditor = editor;
    connect(extendedEditor, &MainWindow::ShowTrayMessage, this, &SystemTray::ShowUploadedLink);
    connect(extendedEditor, &QObject::destroyed, this, &SystemTray::slot_ExtendedEditorDestroyed);
}

void SystemTray::bringToFront(MainWindow *editor)
{
    // Through minimized to active and normal: the window comes to the front
    // and active, and a maximized one comes back in its normal size. From
    // hidden, as at its first showing: a shown window taken through minimized
    // and back comes back under a window manager with no active document.
    editor->hide();
    editor->showMinimized();
    editor->setWindowState(Qt::WindowActive);
    editor->showNormal();
}

void SystemTray::slot_OpenSceenShotEditor()
{
    editorMode = CStoredSettings::value(*settings, CStoredSettings::EditorMode).toBool();
    // A grab that comes back empty opens no editor: an existing one keeps
    // what it shows, a new one goes again.
    if (editorMode) {
        const bool fresh = !singleEditor || singleEditorUnseen();
        CScreen *editor = ensureSingleEditor();
        // As for the main window's own captures: a quarter of a second at
        // most for the window manager to take it off the screen.
        hideForCapture();
        if (hiddenForCapture)
            CWindowOffScreen::waitUntilOffScreen(hiddenForCapture, 250);
        const bool grabbed = editor->GrabDesktop();
        // Back in its place before the editor comes, which then lies above
        // it and has the keyboard.
        if (hiddenForCapture)
            bringToFront(hiddenForCapture);
        if (grabbed) {
            showOverDesktop(editor);
        } else {
            if (fresh)
                delete editor;
            reportEmptyCapture();
        }
    } else {
        // Built for a capture in the other mode: it goes unseen, and with
        // it the end a capture from the command line would take.
        if (singleEditorUnseen()) {
            CScreen *unused = singleEditor;
            disconnect(unused, &QObject::destroyed, this, &SystemTray::slot_SingleEditorDestroyed);
            singleEditor = nullptr;
            delete unused;
        }
        if (!extendedEditor)
            adoptExtendedEditor(takePreparedEditor());
        MainWindow *editor = ensureExtendedEditor();
        // The grab must not show the main window (captures would nest): it
        // waits, a quarter of a second at most, until the window manager has
        // taken it off the screen; mostly that happened during the timer.
        const bool shown = editor->isVisible() || editor == hiddenForCapture;
        if (editor->isVisible())
            editor->hide();
        CWindowOffScreen::waitUntilOffScreen(editor, 250);
        if (editor->openScreenScreenshot()) {
            bringToFront(editor);
        } else {
            // A window the user had keeps its documents; one made for this
            // capture goes again.
            if (shown)
                bringToFront(editor);
            else
                delete editor;
            reportEmptyCapture();
        }
    }
    hiddenForCapture = nullptr;
    preparedSingleEditor = nullptr;
    // Not wanted after all: another mode, or a window that came meanwhile.
    delete preparedEditor;
}

void SystemTray::slot_SingleEditorDestroyed()
{
    singleEditor = nullptr;
    if (commandLine.capture)
        QTimer::singleShot(2000, this, &SystemTray::slot_DelayExit);
}

void SystemTray::slot_ExtendedEditorDestroyed()
{
    extendedEditor = nullptr;
    if (commandLine.capture)
        QTimer::singleShot(2000, this, &SystemTray::slot_DelayExit);
}

void SystemTray::slot_DelayExit()
{
    QCoreApplication::quit();
}

#ifndef SYSTEMTRAY_H
#define SYSTEMTRAY_H

#include "ccommandlineoptions.h"

#include <memory>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QVariantMap>
#include <QWidget>

class CScreen;
class MainWindow;
class QAction;
class QElapsedTimer;
class QMenu;
class QSettings;

// The hidden widget behind the tray icon: turns tray commands, clicks and the
// command line into captures and opens them in the editor that EditorMode
// names at the moment of the capture.
class SystemTray : public QWidget
{
    Q_OBJECT
public:
    explicit SystemTray(QWidget *parent = nullptr);
    ~SystemTray() override;

    // Starts the 250 ms capture timer; every call makes its own capture.
    void scheduleCapture();

    // Read-only access for the program's own tests.
    QSystemTrayIcon *icon() const { return trayIcon; }
    QMenu *menu() const { return trayIconMenu; }
    CScreen *currentSingleEditor() const { return singleEditor; }
    MainWindow *currentExtendedEditor() const { return extendedEditor; }
    const CCommandLineOptions &options() const { return commandLine; }

signals:
    // Goes straight to the tray icon's showMessage: what a balloon shows, as
    // the icon gets it (a long text shortened). The offscreen platform shows
    // no balloon, so the program's tests read this.
    void balloonRequested(const QString &title, const QString &text,
                          QSystemTrayIcon::MessageIcon icon, int msecs);

public slots:
    void ShowUploadedLink(QString Link);
    void ScreenSelect();
    void QuickScreenShot();
    void NormalScreenShot();
    void DelayScreenshot();
    void ClipboardScreenshot();
    void Options();
    void iconActivated(QSystemTrayIcon::ActivationReason reason);
    void slot_OpenSceenShotEditor();
    void slot_SingleEditorDestroyed();
    void slot_ExtendedEditorDestroyed();
    void slot_DelayExit();

private:
    void buildActions();
    void buildTrayIcon();
    CScreen *ensureSingleEditor();
    MainWindow *ensureExtendedEditor();
    void adoptExtendedEditor(MainWindow *editor);
    void bringToFront(MainWindow *editor);
    void prepareCapture(const QElapsedTimer &scheduled);
    void hideForCapture();
    MainWindow *takePreparedEditor();
    void prepareSingleEditor();
    bool singleEditorUnseen() const;
    QVariantMap editorSources() const;
    void quitAfterAsking();
    void reportEmptyCapture();
    void showBalloon(const QString &title, const QString &text, QSystemTrayIcon::MessageIcon icon,
                     int msecs);

    CCommandLineOptions commandLine;
    QSystemTrayIcon *trayIcon = nullptr;
    QMenu *trayIconMenu = nullptr;
    QAction *quitAction = nullptr;
    QAction *screenshotAction = nullptr;
    QAction *settingsAction = nullptr;
    QAction *delayAction = nullptr;
    QAction *clipboardAction = nullptr;
    MainWindow *extendedEditor = nullptr;
    CScreen *singleEditor = nullptr;
    std::unique_ptr<QSettings> settings;
    bool editorMode = false;
    // A main window built, hidden, while a capture timer runs, and what it
    // was built from; the capture takes it only if that is unchanged.
    QPointer<MainWindow> preparedEditor;
    QVariantMap preparedSources;
    // The single editor built, hidden, while a capture timer runs.
    QPointer<CScreen> preparedSingleEditor;
    // The main window while it is off the screen for a capture to come.
    QPointer<MainWindow> hiddenForCapture;
};

#endif // SYSTEMTRAY_H

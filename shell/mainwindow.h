#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include "drawtools.h"

#include <QColor>
#include <QMainWindow>
#include <QPointer>
#include <QPointF>

class CMdiScreenForm;
class CScreen;
class CMyToolBar;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QScrollAreaMyScreens;
class QSettings;
class QSignalMapper;

// The multi-document editor: one docked tool bar drives every document, the
// status bar shows the pen and the object being drawn, and upload reports of
// all documents go on to the tray.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    // A new document with a desktop grab (or the clipboard image), maximized
    // inside the document area; the caller shows the window.
    // False when the grab gave no picture: no document is made then.
    bool openScreenScreenshot();
    void openClipboardScreenshot();
    // Builds the document of the next screen capture ahead of it, while the
    // window has never been shown; openScreenScreenshot() then fills it.
    void prepareScreenshot();

    // The document of the active sub-window, or null.
    CMdiScreenForm *activeScreenForm() const;

    // The canvases of the documents.
    QList<const CScreen *> documentCanvases() const;
    // The user agreed to lose unsaved drawing: the next close asks nothing.
    void allowDiscard() { discardAllowed = true; }
    // The one rule for closing canvases: true when none of them holds
    // drawing not saved or uploaded since it changed, or when the user,
    // asked once for them all, agrees to lose it.
    static bool mayDiscard(const QList<const CScreen *> &canvases, QWidget *parent);

    // Read-only access for the program's own tests.
    QMdiArea *area() const { return documentArea; }
    CMyToolBar *bar() const { return toolBar; }
    QLabel *objectInfo() const { return objectInfoLabel; }
    QLabel *penColor() const { return penColorLabel; }
    QLabel *penWidth() const { return penWidthLabel; }
    QScrollAreaMyScreens *panel() const { return sidePanel; }

signals:
    void ShowTrayMessage(QString);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void newFile();
    void open();
    void save();
    void about();
    void updateMenus();
    void updateWindowMenu();
    CMdiScreenForm *createMdiScreenForm();
    void switchLayoutDirection();
    void setActiveSubWindow(QWidget *window);
    void slot_ActionTriggered(DrawTools SetTool);
    void slot_StartUpload();
    void Options();
    void MyScreenshots();
    void ShowUploadedLink(QString Link, bool EnableUploadAction);
    void slot_PenColorChanged(QColor NewColor);
    void slot_PenWidthChanged(int NewWidth);
    void slot_ObjectInfoChanged(QPointF PointFrom, QPointF PointTo, DrawTools ToolType);

private:
    // Their closes then ask nothing: the question was asked for them all.
    void allowDiscardOfDocuments();
    void closeAllDocuments();
    void storeWindowSettings();
    void restoreWindowSettings();
    void buildStatusBar();
    void buildActions();
    void buildMenus();
    void showSaveFailure(const QString &fileName);
    void exitProgram();

    QSettings *settings;
    QMdiArea *documentArea;
    QScrollAreaMyScreens *sidePanel;
    QSignalMapper *windowMenuMapper;
    QMenu *fileMenu = nullptr;
    QMenu *editMenu = nullptr;
    QMenu *windowMenu = nullptr;
    QMenu *toolsMenu = nullptr;
    QAction *newAction = nullptr;
    QAction *openAction = nullptr;
    QAction *saveAction = nullptr;
    QAction *exitAction = nullptr;
    QAction *closeAction = nullptr;
    QAction *closeAllAction = nullptr;
    QAction *tileAction = nullptr;
    QAction *cascadeAction = nullptr;
    QAction *nextAction = nullptr;
    QAction *previousAction = nullptr;
    QAction *windowListSeparator = nullptr;
    QAction *aboutAction = nullptr;
    QAction *aboutQtAction = nullptr;
    QAction *optionsAction = nullptr;
    QAction *myScreenshotsAction = nullptr;
    QLabel *penColorLabel = nullptr;
    QLabel *penWidthLabel = nullptr;
    QLabel *objectInfoLabel = nullptr;
    CMyToolBar *toolBar;
    QPointer<CMdiScreenForm> preparedForm;
    bool discardAllowed = false;
};

#endif // MAINWINDOW_H

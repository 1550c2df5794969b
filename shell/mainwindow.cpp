#include "mainwindow.h"

#include "cmdiscreenform.h"
#include "cmytoolbar.h"
#include "cnewfile.h"
#include "cscreen.h"
#include "csettings.h"
#include "files/csavefiledialog.h"
#include "qscrollareamyscreens.h"
#include "settings/cstoredsettings.h"
#include "ui/cwindowplacement.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineF>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QSignalMapper>
#include <QSpinBox>
#include <QStatusBar>

#include <algorithm>

namespace {

// Closes every window of the program as the toolkit's closeAllWindows does,
// but leaves the windows that do not count as the program's own (on X11 the
// tray icon sits in such a window), so the program stays in the tray.
void closeProgramWindows()
{
    QSet<QWidget *> tried;
    for (;;) {
        QWidget *next = nullptr;
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows) {
            if (w->isVisible() && w->testAttribute(Qt::WA_QuitOnClose) && !tried.contains(w)) {
                next = w;
                break;
            }
        }
        if (!next)
            return;
        tried.insert(next);
        // A window that refuses to close stops the whole command.
        if (!next->close())
            return;
    }
}

// The room on the screen at a point, or on the main screen.
QSize availableSize(const QPoint &at)
{
    const QScreen *screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

QString number(qreal value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

MainWindow::MainWindow() : QMainWindow(nullptr)
{
    setAttribute(Qt::WA_DeleteOnClose);
    settings = CStoredSettings::open(this);

    auto *layout = new QHBoxLayout;
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    sidePanel = new QScrollAreaMyScreens(nullptr);
    documentArea = new QMdiArea(nullptr);
    documentArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    documentArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(documentArea, 0);
    layout->addWidget(sidePanel, 0, Qt::AlignRight);
    sidePanel->hide();

    auto *frame = new QFrame(nullptr);
    frame->setLayout(layout);
    frame->setFrameShape(QFrame::NoFrame);
    setCentralWidget(frame);

    connect(documentArea, &QMdiArea::subWindowActivated, this, &MainWindow::updateMenus);

    windowMenuMapper = new QSignalMapper(this);
    connect(windowMenuMapper, &QSignalMapper::mappedObject, this,
            [this](QObject *window) { setActiveSubWindow(qobject_cast<QWidget *>(window)); });

    toolBar = new CMyToolBar(this, false);
    connect(toolBar, &CMyToolBar::signal_ActionTriggered, this, &MainWindow::slot_ActionTriggered);
    connect(toolBar, &CMyToolBar::signal_StartUpload, this, &MainWindow::slot_StartUpload);
    connect(toolBar, &CMyToolBar::signal_PenColorIsChanged, this,
            &MainWindow::slot_PenColorChanged);
    connect(toolBar, &CMyToolBar::signal_PenWidthIsChanged, this,
            &MainWindow::slot_PenWidthChanged);
    addToolBar(toolBar);

    buildActions();
    buildMenus();
    buildStatusBar();
    updateMenus();
    restoreWindowSettings();

    setWindowTitle(tr("Quorvane Plus"));
}

MainWindow::~MainWindow() = default;

void MainWindow::buildStatusBar()
{
    objectInfoLabel = new QLabel;
    objectInfoLabel->setAlignment(Qt::AlignRight);
    objectInfoLabel->setStatusTip(tr("Current object size"));
    objectInfoLabel->setMinimumSize(200, 10);
    statusBar()->addPermanentWidget(objectInfoLabel, 0);

    statusBar()->showMessage(tr("Ready"));

    penColorLabel = new QLabel;
    penColorLabel->setAlignment(Qt::AlignRight);
    penColorLabel->setStatusTip(tr("Current pen color"));
    statusBar()->addPermanentWidget(penColorLabel);

    penWidthLabel = new QLabel;
    penWidthLabel->setAlignment(Qt::AlignRight);
    penWidthLabel->setStatusTip(tr("Current pen width"));
    statusBar()->addPermanentWidget(penWidthLabel);
}

void MainWindow::restoreWindowSettings()
{
    QPoint position =
        CStoredSettings::value(*settings, CStoredSettings::MainWindowPosition).toPoint();
    // Never larger than the screen: a size edited by hand could ask for hundreds of megabytes.
    const QSize size = CStoredSettings::value(*settings, CStoredSettings::MainWindowSize)
                           .toSize()
                           .boundedTo(availableSize(position));
    slot_PenColorChanged(
        CStoredSettings::value(*settings, CStoredSettings::DefaultPenColor).value<QColor>());
    slot_PenWidthChanged(
        CStoredSettings::value(*settings, CStoredSettings::DefaultPenWidth).toInt());

    // A place never stored is ours: whole on the screen, however large the
    // scale makes the default size.
    if (!settings->contains(CStoredSettings::MainWindowPosition))
        position = CWindowPlacement::whole(position, size, CWindowPlacement::Corner::Frame);
    // The frame's corner, as stored: the window is not made yet. Moved only
    // where too little of it would show, as with a screen gone.
    move(CWindowPlacement::reachable(position, size, CWindowPlacement::Corner::Frame));
    resize(size);
}

void MainWindow::storeWindowSettings()
{
    settings->setValue(CStoredSettings::MainWindowPosition, pos());
    settings->setValue(CStoredSettings::MainWindowSize, size());
}

void MainWindow::buildActions()
{
    newAction = new QAction(QIcon(QStringLiteral(":/images/new32x32.png")), tr("&New"), this);
    newAction->setShortcuts(QKeySequence::New);
    newAction->setStatusTip(tr("Create a new file"));
    connect(newAction, &QAction::triggered, this, &MainWindow::newFile);

    openAction = new QAction(QIcon(QStringLiteral(":/images/open32x32.png")), tr("&Open..."), this);
    openAction->setShortcuts(QKeySequence::Open);
    openAction->setStatusTip(tr("Open an existing file"));
    connect(openAction, &QAction::triggered, this, &MainWindow::open);

    saveAction = new QAction(QIcon(QStringLiteral(":/images/save32x32.png")), tr("&Save"), this);
    saveAction->setShortcuts(QKeySequence::Save);
    saveAction->setStatusTip(tr("Save the document to disk"));
    connect(saveAction, &QAction::triggered, this, &MainWindow::save);

    exitAction = new QAction(tr("E&xit"), this);
    exitAction->setShortcuts(QKeySequence::Quit);
    exitAction->setStatusTip(tr("Exit the application"));
    connect(exitAction, &QAction::triggered, this, &MainWindow::exitProgram);

    closeAction = new QAction(tr("Cl&ose"), this);
    closeAction->setStatusTip(tr("Close the active window"));
    connect(closeAction, &QAction::triggered, documentArea, &QMdiArea::closeActiveSubWindow);

    closeAllAction = new QAction(tr("Close &All"), this);
    closeAllAction->setStatusTip(tr("Close all the windows"));
    connect(closeAllAction, &QAction::triggered, this, &MainWindow::closeAllDocuments);

    tileAction = new QAction(tr("&Tile"), this);
    tileAction->setStatusTip(tr("Tile the windows"));
    connect(tileAction, &QAction::triggered, documentArea, &QMdiArea::tileSubWindows);

    cascadeAction = new QAction(tr("&Cascade"), this);
    cascadeAction->setStatusTip(tr("Cascade the windows"));
    connect(cascadeAction, &QAction::triggered, documentArea, &QMdiArea::cascadeSubWindows);

    nextAction = new QAction(tr("Ne&xt"), this);
    nextAction->setShortcuts(QKeySequence::NextChild);
    nextAction->setStatusTip(tr("Move the focus to the next window"));
    connect(nextAction, &QAction::triggered, documentArea, &QMdiArea::activateNextSubWindow);

    previousAction = new QAction(tr("Pre&vious"), this);
    previousAction->setShortcuts(QKeySequence::PreviousChild);
    previousAction->setStatusTip(tr("Move the focus to the previous window"));
    connect(previousAction, &QAction::triggered, documentArea,
            &QMdiArea::activatePreviousSubWindow);

    windowListSeparator = new QAction(this);
    windowListSeparator->setSeparator(true);

    aboutAction = new QAction(tr("&About"), this);
    aboutAction->setStatusTip(tr("Show the application's About box"));
    connect(aboutAction, &QAction::triggered, this, &MainWindow::about);

    aboutQtAction = new QAction(tr("About &Qt"), this);
    aboutQtAction->setStatusTip(tr("Show the Qt library's About box"));
    connect(aboutQtAction, &QAction::triggered, qApp, &QApplication::aboutQt);

    optionsAction = new QAction(tr("Options..."), this);
    connect(optionsAction, &QAction::triggered, this, &MainWindow::Options);

    myScreenshotsAction = new QAction(tr("My Screenshots on server"), this);
    myScreenshotsAction->setCheckable(true);
    connect(myScreenshotsAction, &QAction::triggered, this, &MainWindow::MyScreenshots);
}

void MainWindow::buildMenus()
{
    fileMenu = menuBar()->addMenu(tr("&File"));
    fileMenu->addAction(newAction);
    fileMenu->addAction(openAction);
    fileMenu->addAction(saveAction);
    fileMenu->addSeparator();
    fileMenu->addAction(tr("Switch layout direction"), this, &MainWindow::switchLayoutDirection);
    fileMenu->addAction(exitAction);

    editMenu = menuBar()->addMenu(tr("&Edit"));
    editMenu->addActions(toolBar->toolGroup->actions());
    editMenu->addSeparator();

    toolsMenu = menuBar()->addMenu(tr("&Tools"));
    toolsMenu->addAction(optionsAction);

    windowMenu = menuBar()->addMenu(tr("&Window"));
    updateWindowMenu();
    connect(windowMenu, &QMenu::aboutToShow, this, &MainWindow::updateWindowMenu);
}

CMdiScreenForm *MainWindow::activeScreenForm() const
{
    if (QMdiSubWindow *active = documentArea->activeSubWindow())
        return qobject_cast<CMdiScreenForm *>(active->widget());
    return nullptr;
}

bool MainWindow::openScreenScreenshot()
{
    CMdiScreenForm *form = preparedForm ? preparedForm.data() : createMdiScreenForm();
    preparedForm = nullptr;
    if (!form->captureScreen()) {
        // Through its sub-window: the form alone would leave an empty one behind.
        form->parentWidget()->close();
        return false;
    }
    form->showMaximized();
    return true;
}

void MainWindow::prepareScreenshot()
{
    // Only a window never shown yet: nothing reaches it before the capture.
    if (isVisible() || preparedForm)
        return;
    preparedForm = createMdiScreenForm();
    // What the first showing would do first. The native windows are left to
    // the showing: they would be seen on the display before the capture.
    ensurePolished();
    layout()->activate();
}

void MainWindow::openClipboardScreenshot()
{
    CMdiScreenForm *form = createMdiScreenForm();
    form->captureClipboard();
    form->showMaximized();
}

CMdiScreenForm *MainWindow::createMdiScreenForm()
{
    auto *form = new CMdiScreenForm(nullptr);
    CScreen *canvas = form->screen;
    connect(canvas, &CScreen::signal_DisableAction, toolBar, &CMyToolBar::slot_DisableAction);
    connect(canvas, &CScreen::signal_EnableAction, toolBar, &CMyToolBar::slot_EnableAction);
    connect(canvas, &CScreen::ShowMessageInTray, this, &MainWindow::ShowUploadedLink);
    connect(canvas, &CScreen::signal_ObjectInfoChanged, this, &MainWindow::slot_ObjectInfoChanged);
    documentArea->addSubWindow(form);
    return form;
}

void MainWindow::newFile()
{
    auto *dialog = new CNewFile(nullptr);
    if (dialog->exec() == QDialog::Accepted) {
        CMdiScreenForm *form = createMdiScreenForm();
        form->newImage(dialog->spinBoxWidth->value(), dialog->spinBoxHeight->value());
        form->showMaximized();
    }
    delete dialog;
}

void MainWindow::open()
{
    const QString fileName = QFileDialog::getOpenFileName(
        this, tr("Open Image"), settings->value(CStoredSettings::LastOpenDirectory, "").toString(),
        tr("Image Files (*.png *.jpg *.bmp)"));
    if (fileName.isEmpty())
        return;
    CMdiScreenForm *form = createMdiScreenForm();
    if (form->openImage(fileName)) {
        statusBar()->showMessage(tr("File loaded"), 2000);
        form->showMaximized();
        form->show();
    } else {
        const QString reason = form->screen->loadErrorString();
        // Through its sub-window: the form alone would leave an empty one behind.
        form->parentWidget()->close();
        QMessageBox::warning(this, tr("Open Image"),
                             tr("The image %1 could not be opened:\n%2")
                                 .arg(QDir::toNativeSeparators(fileName), reason));
    }
}

void MainWindow::save()
{
    CMdiScreenForm *form = activeScreenForm();
    if (!form)
        return;
    const QString fileName = CSaveFileDialog::getSaveFileName(
        this, tr("Save screenshot to file"),
        settings->value(CStoredSettings::LastSaveDirectory, "").toString(),
        tr("PNG (*.png);;JPG (*.jpg)"));
    if (fileName.isEmpty())
        return;
    if (form->saveImage(fileName))
        statusBar()->showMessage(tr("File saved"), 2000);
    else
        showSaveFailure(fileName);
}

void MainWindow::showSaveFailure(const QString &fileName)
{
    // The writer's own reason, given by the canvas that failed to save.
    const CMdiScreenForm *form = activeScreenForm();
    QMessageBox::warning(this, tr("Save screenshot to file"),
                         tr("The screenshot could not be saved to %1:\n%2")
                             .arg(QDir::toNativeSeparators(fileName),
                                  form ? form->screen->saveErrorString() : QString()));
}

void MainWindow::about()
{
    QMessageBox::about(this, tr("About Quorvane"), tr("Super puper"));
}

void MainWindow::updateMenus()
{
    const bool hasDocument = activeScreenForm() != nullptr;
    saveAction->setEnabled(hasDocument);
    toolBar->toolGroup->setEnabled(hasDocument);
    closeAction->setEnabled(hasDocument);
    closeAllAction->setEnabled(hasDocument);
    tileAction->setEnabled(hasDocument);
    cascadeAction->setEnabled(hasDocument);
    nextAction->setEnabled(hasDocument);
    previousAction->setEnabled(hasDocument);
    windowListSeparator->setVisible(hasDocument);
    if (documentArea->subWindowList().isEmpty())
        objectInfoLabel->clear();
}

void MainWindow::updateWindowMenu()
{
    windowMenu->clear();
    windowMenu->addAction(closeAction);
    windowMenu->addAction(closeAllAction);
    windowMenu->addSeparator();
    windowMenu->addAction(tileAction);
    windowMenu->addAction(cascadeAction);
    windowMenu->addSeparator();
    windowMenu->addAction(nextAction);
    windowMenu->addAction(previousAction);
    windowMenu->addAction(windowListSeparator);

    const QList<QMdiSubWindow *> windows = documentArea->subWindowList(QMdiArea::CreationOrder);
    windowListSeparator->setVisible(!windows.isEmpty());

    const CMdiScreenForm *active = activeScreenForm();
    for (int i = 0; i < windows.size(); ++i) {
        QWidget *document = windows.at(i)->widget();
        // Only the first nine entries get their digit as accelerator.
        const QString text = i < 9 ? tr("&%1 %2") : tr("%1 %2");
        QAction *entry = windowMenu->addAction(
            text.arg(i + 1).arg(document ? document->windowTitle() : QString()));
        entry->setCheckable(true);
        entry->setChecked(document && document == active);
        connect(entry, &QAction::triggered, windowMenuMapper, qOverload<>(&QSignalMapper::map));
        windowMenuMapper->setMapping(entry, windows.at(i));
    }
}

void MainWindow::setActiveSubWindow(QWidget *window)
{
    if (!window)
        return;
    documentArea->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(window));
}

void MainWindow::switchLayoutDirection()
{
    if (layoutDirection() == Qt::LeftToRight)
        QApplication::setLayoutDirection(Qt::RightToLeft);
    else
        QApplication::setLayoutDirection(Qt::LeftToRight);
}

void MainWindow::Options()
{
    // Settings take effect where they are next read; nothing here re-reads them.
    auto *dialog = new CSettings(nullptr);
    dialog->exec();
    delete dialog;
}

void MainWindow::slot_ActionTriggered(DrawTools SetTool)
{
    if (SetTool == dtSave) {
        save();
        // Re-enters this slot with dtNone before any document gets dtSave.
        toolBar->slot_DisableAction(dtSave);
    } else if (SetTool == dtPicture) {
        if (CMdiScreenForm *form = activeScreenForm())
            form->applyTool(dtPicture);
        return;
    }

    const QList<QMdiSubWindow *> windows = documentArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *window : windows) {
        if (auto *form = qobject_cast<CMdiScreenForm *>(window->widget()))
            form->applyTool(SetTool);
    }

    if (SetTool == dtDelete)
        toolBar->slot_DisableAction(dtDelete);
}

void MainWindow::slot_StartUpload()
{
    if (CMdiScreenForm *form = activeScreenForm())
        form->startUpload();
}

void MainWindow::MyScreenshots()
{
    sidePanel->setVisible(sidePanel->isHidden());
}

void MainWindow::ShowUploadedLink(QString Link, bool EnableUploadAction)
{
    emit ShowTrayMessage(Link);
    if (EnableUploadAction)
        toolBar->slot_EnableAction(dtUpload);
}

void MainWindow::slot_PenColorChanged(QColor NewColor)
{
    QPixmap swatch(17, 14);
    QPainter painter(&swatch);
    painter.setBrush(QBrush(NewColor, Qt::SolidPattern));
    painter.setPen(QPen(NewColor));
    painter.drawRect(swatch.rect());
    painter.end();
    penColorLabel->setPixmap(swatch);
}

void MainWindow::slot_PenWidthChanged(int NewWidth)
{
    penWidthLabel->setText(QString::number(NewWidth) + QStringLiteral("px"));
}

void MainWindow::slot_ObjectInfoChanged(QPointF PointFrom, QPointF PointTo, DrawTools ToolType)
{
    QString text =
        QStringLiteral("Pos:(") + number(PointFrom.x()) + QLatin1Char(':') + number(PointFrom.y());
    switch (ToolType) {
    case dtEllipse:
    case dtRectangle:
    case dtCrop:
    case dtBlur:
    case dtPicture:
        text += QStringLiteral(") Size:(") + number(PointTo.x() - PointFrom.x()) +
                QLatin1Char('x') + number(PointTo.y() - PointFrom.y()) + QLatin1Char(')');
        break;
    default: {
        const QLineF line(PointFrom, PointTo);
        text += QStringLiteral(") Len:") + QString::number(int(line.length())) +
                QStringLiteral(" Angle:") + QString::number(int(line.angle()));
        break;
    }
    }
    objectInfoLabel->setText(text);
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        toolBar->slot_DisableAction(dtNone);
    QMainWindow::keyPressEvent(event);
}

QList<const CScreen *> MainWindow::documentCanvases() const
{
    QList<const CScreen *> canvases;
    const QList<QMdiSubWindow *> windows = documentArea->subWindowList();
    for (const QMdiSubWindow *window : windows) {
        if (const auto *form = qobject_cast<const CMdiScreenForm *>(window->widget()))
            canvases << form->screen;
    }
    return canvases;
}

bool MainWindow::mayDiscard(const QList<const CScreen *> &canvases, QWidget *parent)
{
    const bool unsaved = std::any_of(canvases.cbegin(), canvases.cend(),
                                     [](const CScreen *canvas) { return canvas->isModified(); });
    return !unsaved ||
           QMessageBox::warning(parent, tr("Quorvane Plus"),
                                tr("Some screenshots hold drawing that was not saved or "
                                   "uploaded.\nDiscard it?"),
                                QMessageBox::Discard | QMessageBox::Cancel,
                                QMessageBox::Cancel) == QMessageBox::Discard;
}

// One question for all that the command closes: these documents and the
// single editor.
void MainWindow::exitProgram()
{
    QList<const CScreen *> canvases = documentCanvases();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        const auto *canvas = qobject_cast<const CScreen *>(w);
        if (canvas && canvas->isVisible())
            canvases << canvas;
    }
    if (!mayDiscard(canvases, this))
        return;
    allowDiscard();
    closeProgramWindows();
}

void MainWindow::allowDiscardOfDocuments()
{
    const QList<QMdiSubWindow *> windows = documentArea->subWindowList();
    for (QMdiSubWindow *window : windows) {
        if (auto *form = qobject_cast<CMdiScreenForm *>(window->widget()))
            form->allowDiscard();
    }
}

void MainWindow::closeAllDocuments()
{
    if (!mayDiscard(documentCanvases(), this))
        return;
    allowDiscardOfDocuments();
    documentArea->closeAllSubWindows();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!discardAllowed && !mayDiscard(documentCanvases(), this)) {
        event->ignore();
        return;
    }
    allowDiscardOfDocuments();
    documentArea->closeAllSubWindows();
    if (documentArea->currentSubWindow()) {
        discardAllowed = false;
        event->ignore();
        return;
    }
    storeWindowSettings();
    event->accept();
}

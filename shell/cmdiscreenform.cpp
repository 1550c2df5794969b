#include "cmdiscreenform.h"

#include "cscreen.h"
#include "mainwindow.h"
#include "ui/csharedicons.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QIcon>
#include <QScrollArea>

// Shared by all documents and never reset, so blank images keep distinct names.
int CMdiScreenForm::blankImageCounter = 1;

namespace {
QString timeStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss"));
}
} // namespace

CMdiScreenForm::CMdiScreenForm(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(320, 240);

    auto *layout = new QHBoxLayout;
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    scrollArea = new QScrollArea;
    scrollArea->setFrameShape(QFrame::Box);
    scrollArea->setBackgroundRole(QPalette::Window);
    // Not widget-resizable: the canvas keeps its picture's size and sits centred.
    scrollArea->setAlignment(Qt::AlignCenter);

    screen = new CScreen(scrollArea, false);
    scrollArea->setWidget(screen);

    layout->addWidget(scrollArea);
    setLayout(layout);
    setWindowIcon(CSharedIcons::icon(QStringLiteral(":/images/new32x32.png")));
}

CMdiScreenForm::~CMdiScreenForm() = default;

void CMdiScreenForm::startUpload()
{
    screen->slot_StartUpload();
}

void CMdiScreenForm::applyTool(DrawTools tool)
{
    screen->ApplyTool(tool);
}

bool CMdiScreenForm::saveImage(const QString &fileName)
{
    return screen->SaveToFile(fileName);
}

bool CMdiScreenForm::openImage(const QString &fileName)
{
    if (!screen->LoadFromFile(fileName))
        return false;
    setWindowTitle(fileName);
    return true;
}

bool CMdiScreenForm::captureScreen()
{
    setWindowTitle(QStringLiteral("screenshot_") + timeStamp());
    return screen->GrabDesktop();
}

void CMdiScreenForm::captureClipboard()
{
    setWindowTitle(QStringLiteral("clipboard_screenshot_") + timeStamp());
    screen->PasteFromClipboard();
}

void CMdiScreenForm::newImage(int width, int height)
{
    const int number = blankImageCounter++;
    setWindowTitle(tr("Screen%1").arg(number));
    screen->NewImage(width, height);
}

// Its own close button and Window > Close both end here.
void CMdiScreenForm::closeEvent(QCloseEvent *event)
{
    if (!discardAllowed && !MainWindow::mayDiscard({screen}, this)) {
        event->ignore();
        return;
    }
    event->accept();
}

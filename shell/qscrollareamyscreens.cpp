#include "qscrollareamyscreens.h"

#include "cwidgetserverscreen.h"

#include <QFrame>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
const int boxHeight = 100;
const int boxCountPerReload = 5;
// Room left for the always-visible vertical scroll bar.
const int scrollBarRoom = 25;
} // namespace

QScrollAreaMyScreens::QScrollAreaMyScreens(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::Box);
    setBackgroundRole(QPalette::Window);
    setMinimumWidth(125);
    setMaximumWidth(125);

    boxLayout = new QVBoxLayout;
    boxLayout->setSpacing(0);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxes = new QList<CWidgetServerScreen *>;

    frame = new QFrame(this);
    frame->setLayout(boxLayout);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setMinimumSize(100, 100);

    setWidgetResizable(true);
    setWidget(frame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

QScrollAreaMyScreens::~QScrollAreaMyScreens()
{
    while (!boxes->isEmpty())
        delete boxes->takeFirst();
    delete boxes;
}

void QScrollAreaMyScreens::ReloadScreens()
{
    while (!boxes->isEmpty())
        delete boxes->takeFirst();
    for (int i = 0; i < boxCountPerReload; ++i) {
        auto *box = new CWidgetServerScreen(this);
        boxes->append(box);
        boxLayout->insertWidget(0, box, 0, Qt::AlignTop | Qt::AlignHCenter);
    }
    const int height = boxHeight * int(boxes->size());
    frame->setMinimumHeight(height);
    frame->setMaximumHeight(height);
    frame->resize(frame->width(), height);
}

void QScrollAreaMyScreens::resizeEvent(QResizeEvent *event)
{
    const int width = event->size().width() - scrollBarRoom;
    const int height = boxHeight * int(boxes->size());
    frame->setMinimumWidth(width);
    frame->setMinimumHeight(height);
    frame->setMaximumHeight(height);
    frame->resize(width, height);
}

void QScrollAreaMyScreens::showEvent(QShowEvent *event)
{
    Q_UNUSED(event);
    ReloadScreens();
}

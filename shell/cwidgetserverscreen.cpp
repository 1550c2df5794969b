#include "cwidgetserverscreen.h"

#include <QPainter>

CWidgetServerScreen::CWidgetServerScreen(QWidget *parent) : QWidget(parent)
{
    setFixedSize(100, 100);
}

CWidgetServerScreen::~CWidgetServerScreen() = default;

void CWidgetServerScreen::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.setPen(QPen(QColor(Qt::lightGray), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRect(QRect(QPoint(1, 1), QPoint(w - 2, h - 2)));
    painter.setPen(QPen(QColor(Qt::gray), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRect(QRect(QPoint(0, 0), QPoint(w - 3, h - 3)));
}

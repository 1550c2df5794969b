#include "cvectorobject.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

CVectorObject::CVectorObject(int penWidth, const QColor &color, int addon)
    : QObject(nullptr), state(osDrawing), penWidth(penWidth), penColor(color), lastPos(0, 0),
      type(dtNone), addon(addon)
{
    handlePixmap.load(QStringLiteral(":/images/editor/point12x12.png"), "PNG");
    const QString path = addonPath(addon);
    if (!path.isEmpty())
        addonPixmap.load(path);
}

void CVectorObject::Draw(QPainter *) {}

void CVectorObject::PrepareBackground(QPixmap *) {}

void CVectorObject::MouseMove(QMouseEvent *event)
{
    lastPos = event->position();
}

bool CVectorObject::MousePress(QMouseEvent *event)
{
    lastPos = event->position();
    return false;
}

void CVectorObject::MouseRelease(QMouseEvent *event)
{
    if (state == osDrawing) {
        state = osIdle;
        emit Selected(false);
    }
    lastPos = event->position();
}

void CVectorObject::MouseDoubleClick(QMouseEvent *) {}

void CVectorObject::MoveBy(int, int, QRectF) {}

QPen CVectorObject::objectPen(const QColor &color, qreal width)
{
    return QPen(QBrush(color, Qt::SolidPattern), width, Qt::SolidLine, Qt::SquareCap,
                Qt::BevelJoin);
}

QPen CVectorObject::shadowPen()
{
    return objectPen(QColor(0, 0, 0, 100), 1.0);
}

void CVectorObject::strokeWithShadow(QPainter *painter, const QPainterPath &path, const QPen &pen)
{
    painter->setPen(shadowPen());
    painter->drawPath(path.translated(1.0, 1.0));
    painter->setPen(pen);
    painter->drawPath(path);
}

void CVectorObject::drawSelectionMarks(QPainter *painter, const QRectF &r) const
{
    const QPixmap mark = handlePixmap.scaledToWidth(5, Qt::FastTransformation);
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    painter->drawPixmap(QPointF(x - 5, y - 5), mark);
    painter->drawPixmap(QPointF(x - 5, y + h + 1), mark);
    painter->drawPixmap(QPointF(x + w + 1, y - 5), mark);
    painter->drawPixmap(QPointF(x + w + 1, y + h + 1), mark);
}

QString CVectorObject::addonPath(int addon)
{
    // Written without the slash after the colon: the resource system looks
    // such paths up from its root, so they reach the same entries.
    static const char *const names[] = {"daBug",    "daOk",     "daQuestion",
                                        "daWtf",    "daBlonde", "daCounter",
                                        "daCancel", "daLeftMouse", "daRightMouse"};
    if (addon < 1 || addon > 9)
        return QString();
    return QStringLiteral(":images/editor/drawAddon/%1.png").arg(QLatin1String(names[addon - 1]));
}

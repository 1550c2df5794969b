#include "objects/cvectorobject.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstring>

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
    // Scaled once per picture: every paint of a selected object draws it.
    if (scaledHandleKey != handlePixmap.cacheKey()) {
        scaledHandle = handlePixmap.scaledToWidth(5, Qt::FastTransformation);
        scaledHandleKey = handlePixmap.cacheKey();
    }
    for (const QPointF &corner : selectionMarkCorners(r))
        painter->drawPixmap(corner, scaledHandle);
}

std::array<QPointF, 4> CVectorObject::selectionMarkCorners(const QRectF &r)
{
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    return {QPointF(x - 5, y - 5), QPointF(x - 5, y + h + 1), QPointF(x + w + 1, y - 5),
            QPointF(x + w + 1, y + h + 1)};
}

bool CVectorObject::DescribeDrawing(QList<DrawnPart> *) const
{
    return false;
}

qreal CVectorObject::strokeReach(qreal width)
{
    return qMax(width, 1.0) / 2 * M_SQRT2 + 2;
}

void CVectorObject::addBytes(QByteArray *state, const void *data, qsizetype size)
{
    state->append(static_cast<const char *>(data), size);
}

void CVectorObject::addColor(QByteArray *state, const QColor &color)
{
    addValues(state, int(color.spec()), color.rgba64());
}

void CVectorObject::addPixmap(QByteArray *state, const QPixmap &pixmap)
{
    // The key changes whenever the pixels do.
    addValues(state, pixmap.cacheKey());
}

void CVectorObject::addPath(QByteArray *state, const QPainterPath &path)
{
    // Glyph outlines run to thousands of elements: written in one go.
    struct Packed
    {
        qreal x, y;
        qint64 type;
    };
    const int count = path.elementCount();
    addValues(state, count);
    const qsizetype start = state->size();
    state->resize(start + qsizetype(count) * qsizetype(sizeof(Packed)));
    char *out = state->data() + start;
    for (int i = 0; i < count; ++i, out += sizeof(Packed)) {
        const QPainterPath::Element &e = path.elementAt(i);
        const Packed packed{e.x, e.y, qint64(e.type)};
        std::memcpy(out, &packed, sizeof packed);
    }
}

QList<QRectF> CVectorObject::selectionMarkBounds(const QRectF &r) const
{
    // drawSelectionMarks scales the picture to a width of 5; a pixel more
    // each way for the rounding of its position.
    const qreal w = 5, h = handlePixmap.width() > 0
                               ? std::ceil(5.0 * handlePixmap.height() / handlePixmap.width())
                               : 0;
    QList<QRectF> marks;
    for (const QPointF &corner : selectionMarkCorners(r))
        marks.append(QRectF(corner, QSizeF(w, h)).adjusted(-1, -1, 1, 1));
    return marks;
}

void CVectorObject::describeSelectionMarks(QList<DrawnPart> *parts, const QRectF &r) const
{
    const bool shown = state != osIdle;
    for (const QRectF &mark : selectionMarkBounds(r)) {
        DrawnPart part;
        addValues(&part.state, shown);
        if (shown) {
            part.bounds = mark;
            addValues(&part.state, mark);
            addPixmap(&part.state, handlePixmap);
        }
        parts->append(part);
    }
}

QString CVectorObject::addonPath(int addon)
{
    // Written without the slash after the colon: the resource system looks
    // such paths up from its root, so they reach the same entries.
    static const char *const names[] = {"daBug",    "daOk",        "daQuestion",
                                        "daWtf",    "daBlonde",    "daCounter",
                                        "daCancel", "daLeftMouse", "daRightMouse"};
    if (addon < 1 || addon > 9)
        return QString();
    return QStringLiteral(":images/editor/drawAddon/%1.png").arg(QLatin1String(names[addon - 1]));
}

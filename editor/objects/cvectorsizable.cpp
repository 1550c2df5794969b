#include "objects/cvectorsizable.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

void addShape(QPainterPath &path, const QRectF &r, bool ellipse)
{
    if (ellipse)
        path.addEllipse(r);
    else
        path.addRect(r);
}

qreal sign(qreal v)
{
    return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0);
}

// The corner that Shift moves, placed so that the frame from the fixed
// corner is a square in the mouse's quadrant with the shorter side.
QPointF squareCorner(QPointF fixed, QPointF pos)
{
    const QPointF d = pos - fixed;
    const qreal s = std::min(std::abs(d.x()), std::abs(d.y()));
    return fixed + QPointF(s * sign(d.x()), s * sign(d.y()));
}

} // namespace

CVectorSizable::CVectorSizable(int penWidth, const QColor &color, QPointF pressPoint)
    : CVectorObject(penWidth, color, daNone), rect(pressPoint, QSizeF(0, 0)),
      startCorner(pressPoint), endCorner(pressPoint), showFrame(true), grabbedHandle(0)
{}

QPainterPath CVectorSizable::HandlesPath()
{
    const QPointF corners[4] = {rect.topLeft(), rect.topRight(), rect.bottomLeft(),
                                rect.bottomRight()};
    QPainterPath path;
    for (int i = 0; i < 4; ++i) {
        const QPointF c = corners[i];
        handleSquares[i] = QPolygonF(
            {c + QPointF(-8, -8), c + QPointF(8, -8), c + QPointF(8, 8), c + QPointF(-8, 8)});
        path.addPolygon(handleSquares[i]);
    }
    return path;
}

bool CVectorSizable::MousePress(QMouseEvent *event)
{
    bool grabbed = false;
    // Handles count only once the object is selected, so a first press can
    // only take the body.
    if (state != osIdle) {
        HandlesPath();
        grabbedHandle = 0;
        for (int i = 0; i < 4; ++i) {
            QPainterPath square;
            square.addPolygon(handleSquares[i]);
            if (square.contains(event->position())) {
                state = osResizing;
                grabbedHandle = i + 1;
                grabbed = true;
                break;
            }
        }
    }
    CVectorObject::MousePress(event);
    return grabbed;
}

void CVectorSizable::applySquareRule(QPointF pos)
{
    if (state == osDrawing) {
        endCorner = squareCorner(startCorner, pos);
        return;
    }
    switch (grabbedHandle) {
    case 1:
        startCorner = squareCorner(endCorner, pos);
        break;
    case 2: {
        const QPointF moved = squareCorner(QPointF(startCorner.x(), endCorner.y()), pos);
        endCorner.setX(moved.x());
        startCorner.setY(moved.y());
        break;
    }
    case 3: {
        const QPointF moved = squareCorner(QPointF(endCorner.x(), startCorner.y()), pos);
        startCorner.setX(moved.x());
        endCorner.setY(moved.y());
        break;
    }
    case 4:
        endCorner = squareCorner(startCorner, pos);
        break;
    default:
        break;
    }
}

void CVectorSizable::MouseMove(QMouseEvent *event)
{
    const QPointF pos = event->position();
    if (state == osMoving) {
        rect.translate(pos - lastPos);
        emit signal_ObjectInfo(rect.topLeft(), rect.bottomRight(), DrawTools(type));
    } else if (state == osDrawing || state == osResizing) {
        if (state == osDrawing) {
            endCorner = pos;
        } else {
            switch (grabbedHandle) {
            case 1:
                startCorner = pos;
                break;
            case 2:
                endCorner.setX(pos.x());
                startCorner.setY(pos.y());
                break;
            case 3:
                startCorner.setX(pos.x());
                endCorner.setY(pos.y());
                break;
            case 4:
                endCorner = pos;
                break;
            default:
                break;
            }
        }
        if (event->modifiers() & Qt::ShiftModifier)
            applySquareRule(pos);
        rect = QRectF(startCorner, endCorner).normalized();
        emit signal_ObjectInfo(rect.topLeft(), rect.bottomRight(), DrawTools(type));
    }
    CVectorObject::MouseMove(event);
}

void CVectorSizable::MouseRelease(QMouseEvent *event)
{
    CVectorObject::MouseRelease(event);
    startCorner = rect.topLeft();
    endCorner = rect.bottomRight();
    if (state == osMoving)
        emit signal_ObjectInfo(startCorner, endCorner, DrawTools(type));
}

void CVectorSizable::MoveBy(int dx, int dy, QRectF area)
{
    rect.translate(dx, dy);
    startCorner = rect.topLeft();
    endCorner = rect.bottomRight();
    CVectorObject::MoveBy(dx, dy, area);
}

void CVectorSizable::Draw(QPainter *painter)
{
    if (state == osIdle)
        return;
    if (showFrame) {
        painter->setPen(QPen(QBrush(Qt::gray, Qt::SolidPattern), 1.0, Qt::DashLine, Qt::SquareCap,
                             Qt::BevelJoin));
        QPainterPath frame;
        frame.addRect(rect);
        painter->drawPath(frame);
    }
    for (const QPointF &p : handlePositions())
        painter->drawPixmap(p, handlePixmap);
}

QList<QPointF> CVectorSizable::handlePositions() const
{
    // The pictures sit slightly off the corners but inside the hit squares.
    const int halfW = handlePixmap.width() / 2;
    const int halfH = handlePixmap.height() / 2;
    const qreal left = rect.x() - (halfW - 2);
    const qreal right = rect.x() + rect.width() - (halfW + 1);
    const qreal top = rect.y() - (halfH - 2);
    const qreal bottom = rect.y() + rect.height() - (halfH + 2);
    return {QPointF(left, top), QPointF(left, bottom), QPointF(right, top), QPointF(right, bottom)};
}

bool CVectorSizable::DescribeDrawing(QList<DrawnPart> *parts) const
{
    const bool selected = state != osIdle;
    for (const QPointF &p : handlePositions()) {
        DrawnPart handle;
        addValues(&handle.state, selected);
        if (selected) {
            // A pixel more each way for the rounding of the position.
            handle.bounds = QRectF(p, QSizeF(handlePixmap.size())).adjusted(-1, -1, 1, 1);
            addValues(&handle.state, p);
            addPixmap(&handle.state, handlePixmap);
        }
        parts->append(handle);
    }
    DrawnPart frame;
    addValues(&frame.state, selected && showFrame);
    if (selected && showFrame) {
        frame.bounds = rect.adjusted(-2, -2, 2, 2);
        addValues(&frame.state, rect);
    }
    parts->append(frame);

    // The outline band lies between the frame and its inset, which a frame
    // thinner than the band turns inside out; the shadow lies a pixel off.
    DrawnPart body;
    const qreal inset = penWidth - 1;
    const QRectF inner = QRectF(rect.x() + inset, rect.y() + inset, rect.width() - 2 * inset,
                                rect.height() - 2 * inset)
                             .normalized();
    const QRectF outer = rect.normalized();
    body.bounds =
        QRectF(QPointF(qMin(outer.left(), inner.left()), qMin(outer.top(), inner.top())),
               QPointF(qMax(outer.right(), inner.right()), qMax(outer.bottom(), inner.bottom())))
            .adjusted(-3, -3, 3, 3);
    addValues(&body.state, type, rect, penWidth);
    addColor(&body.state, penColor);
    parts->append(body);
    return true;
}

bool CVectorSizable::PressHandleOrBody(QMouseEvent *event, const QPainterPath &body,
                                       bool reportRect)
{
    bool taken = CVectorSizable::MousePress(event);
    if (!taken && body.contains(event->position())) {
        state = osMoving;
        taken = true;
    }
    if (taken) {
        emit Selected(true);
        if (reportRect)
            emit signal_ObjectInfo(rect.topLeft(), rect.bottomRight(), DrawTools(type));
        else
            emit signal_ObjectInfo(startCorner, endCorner, DrawTools(type));
    }
    return taken;
}

void CVectorSizable::DrawOutline(QPainter *painter, bool ellipse)
{
    const qreal inset = penWidth - 1;
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    addShape(path, rect, ellipse);
    // Not normalized: a frame thinner than the band turns the inner shape
    // inside out and the odd-even fill paints the symmetric difference.
    addShape(path,
             QRectF(rect.x() + inset, rect.y() + inset, rect.width() - 2 * inset,
                    rect.height() - 2 * inset),
             ellipse);
    strokeWithShadow(painter, path, objectPen(penColor, 1.0));
    if (penWidth > 1) {
        path.setFillRule(Qt::OddEvenFill);
        painter->fillPath(path, QBrush(penColor, Qt::SolidPattern));
    }
    painter->setRenderHint(QPainter::Antialiasing, false);
}

QPainterPath CVectorSizable::OutlineRing(bool ellipse) const
{
    const qreal pw = penWidth;
    QPainterPath ring;
    addShape(ring, QRectF(rect.x() - 3, rect.y() - 3, rect.width() + 6, rect.height() + 6),
             ellipse);
    addShape(
        ring,
        QRectF(rect.x() + pw, rect.y() + pw, rect.width() - 3 - 2 * pw, rect.height() - 3 - 2 * pw),
        ellipse);
    return ring;
}

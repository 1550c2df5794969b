#include "cvectorpen.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

namespace {

// r grown just enough to hold p; r may have no area.
QRectF grownTo(const QRectF &r, QPointF p)
{
    return QRectF(QPointF(qMin(r.left(), p.x()), qMin(r.top(), p.y())),
                  QPointF(qMax(r.right(), p.x()), qMax(r.bottom(), p.y())));
}

// The rectangle of points[from] to points[to - 1], widened by reach.
QRectF pointsBounds(const QPolygonF &points, int from, int to, qreal reach)
{
    QRectF box(points.at(from), QSizeF(0, 0));
    for (int i = from + 1; i < to; ++i)
        box = grownTo(box, points.at(i));
    return box.adjusted(-reach, -reach, reach, reach);
}

// Points a run of the stroke describes; see DescribeDrawing.
constexpr int RunLength = 32;

} // namespace

CVectorPen::CVectorPen(int penWidth, const QColor &color) : CVectorObject(penWidth, color, daNone)
{
    type = dtPen;
}

// Brings hitPath up to date with the points; only called with more than two.
void CVectorPen::updateHitPath()
{
    const int wanted = points.size() - 1;
    if (hitPathSource == wanted)
        return;
    if (hitPathSource > 0 && hitPathSource == wanted - 1) {
        // Same elements as a rebuild: the path is the same run of lineTo calls.
        hitPath.lineTo(points.at(wanted - 1));
        hitRect = grownTo(hitRect, points.at(wanted - 1));
    } else {
        QPainterPath path;
        path.moveTo(points.at(0));
        for (int i = 1; i < wanted; ++i)
            path.lineTo(points.at(i));
        hitPath = path;
        hitRect = hitPath.controlPointRect();
    }
    hitPathSource = wanted;
}

void CVectorPen::MouseMove(QMouseEvent *event)
{
    const QPointF pos = event->position();
    hitRectBefore = hitRect;
    if (state == osDrawing) {
        points.append(pos);
    } else if (state == osMoving) {
        points.translate(pos - lastPos);
        hitPathSource = 0;
    }
    if (points.size() > 2)
        updateHitPath();
    CVectorObject::MouseMove(event);
}

bool CVectorPen::MousePress(QMouseEvent *event)
{
    bool hit = false;
    if (points.size() > 2) {
        updateHitPath();
        hit = hitPath.contains(event->position());
        if (hit)
            state = osMoving;
    }
    CVectorObject::MousePress(event);
    if (hit)
        emit Selected(true);
    return hit;
}

void CVectorPen::Draw(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(objectPen(penColor, penWidth));
    // A stroke that the clip hides paints nothing, and costs as much as any.
    if (!painter->hasClipping() || reaches(painter->clipRegion()))
        painter->drawPolyline(points);
    painter->setRenderHint(QPainter::Antialiasing, false);
    if (state != osIdle)
        drawSelectionMarks(painter, hitPath.controlPointRect());
}

void CVectorPen::MoveBy(int dx, int dy, QRectF area)
{
    points.translate(dx, dy);
    // The path stays where it was until the next move or press rebuilds it.
    hitPathSource = 0;
    CVectorObject::MoveBy(dx, dy, area);
}

bool CVectorPen::DescribeDrawing(QList<DrawnPart> *parts) const
{
    describeSelectionMarks(parts, hitPath.controlPointRect());
    // The stroke in runs of points, so that a growing stroke changes only its
    // last runs. A point changes the pixels of the two segments on either
    // side of it, so each run also takes in two points of its neighbours.
    const qreal reach = strokeReach(penWidth);
    const int n = int(points.size());
    for (int start = 0; start < n; start += RunLength) {
        const int from = qMax(0, start - 2), to = qMin(n, start + RunLength + 2);
        DrawnPart part;
        part.bounds = pointsBounds(points, from, to, reach);
        addValues(&part.state, type, penWidth, from, to);
        addColor(&part.state, penColor);
        addBytes(&part.state, points.constData() + from, (to - from) * sizeof(QPointF));
        parts->append(part);
    }
    return true;
}

bool CVectorPen::reaches(const QRegion &area) const
{
    const qreal reach = strokeReach(penWidth);
    const int n = int(points.size());
    for (int start = 0; start < n; start += RunLength)
        if (area.intersects(
                pointsBounds(points, qMax(0, start - 1), qMin(n, start + RunLength + 1), reach)
                    .toAlignedRect()))
            return true;
    return false;
}

QList<QRectF> CVectorPen::GrowthArea() const
{
    QList<QRectF> area;
    const int n = int(points.size());
    // The new segment and the one before it, whose end the width-1 stroker
    // draws again.
    if (n > 0)
        area.append(pointsBounds(points, qMax(0, n - 3), n, strokeReach(penWidth)));
    if (hitRect != hitRectBefore && state != osIdle)
        area << selectionMarkBounds(hitRectBefore) << selectionMarkBounds(hitRect);
    return area;
}

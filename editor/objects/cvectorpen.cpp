#include "cvectorpen.h"

#include <QMouseEvent>
#include <QPainter>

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
    } else {
        QPainterPath path;
        path.moveTo(points.at(0));
        for (int i = 1; i < wanted; ++i)
            path.lineTo(points.at(i));
        hitPath = path;
    }
    hitPathSource = wanted;
}

void CVectorPen::MouseMove(QMouseEvent *event)
{
    const QPointF pos = event->position();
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

#include "objects/cvectorpen.h"

#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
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

// The device pixels a paint through painter can change, and the painter's
// shift onto its device; false when that cannot be told.
bool paintableArea(QPainter *painter, QRegion *area, QPointF *shift)
{
    QPaintEngine *engine = painter->paintEngine();
    const QTransform t = painter->deviceTransform();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        t.type() > QTransform::TxTranslate)
        return false;
    const QPaintDevice *device = engine->paintDevice();
    const QRegion system = engine->systemClip();
    *area = system.isEmpty() ? QRegion(0, 0, device->width(), device->height()) : system;
    // The clip's bounds need not be tight: a pixel more each way.
    if (painter->hasClipping())
        *area &= t.mapRect(painter->clipBoundingRect()).toAlignedRect().adjusted(-1, -1, 1, 1);
    *shift = QPointF(t.dx(), t.dy());
    return true;
}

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
    drawStroke(painter);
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

// A stroke costs as much as its length, wherever the clip lets it paint;
// only the segments that reach paintable pixels are drawn, in one path. That
// paints the same pixels there: the rasterizer sums, pixel by pixel, the
// pieces of the outline that touch a pixel, and the stroker makes each
// segment's piece and each join from that segment and its neighbours alone.
// Each run of drawn segments is cut where a segment that paints none of those
// pixels ends, and so gets its cap there.
void CVectorPen::drawStroke(QPainter *painter) const
{
    const int n = int(points.size());
    QRegion area;
    QPointF shift;
    // A stroke ending where it began is closed: the stroker joins its ends.
    if (n < 2 * RunLength || points.constFirst() == points.constLast() ||
        !paintableArea(painter, &area, &shift)) {
        painter->drawPolyline(points);
        return;
    }
    const qreal reach = strokeReach(penWidth);
    const auto reachesArea = [&](int from, int to) {
        return area.intersects(
            pointsBounds(points, from, to, reach).translated(shift).toAlignedRect());
    };
    // Runs of segments [first, last], by their first points.
    QList<QPair<int, int>> runs;
    for (int start = 0; start < n - 1; start += RunLength) {
        const int end = qMin(n - 1, start + RunLength);
        if (!reachesArea(start, end + 1))
            continue;
        for (int i = start; i < end; ++i) {
            if (!reachesArea(i, i + 2))
                continue;
            // Runs a few segments apart are drawn as one.
            if (!runs.isEmpty() && runs.last().second >= i - 4)
                runs.last().second = i;
            else
                runs.append({i, i});
        }
    }
    if (runs.isEmpty())
        return;
    // Each run starts and ends with a segment that paints none of the area:
    // a cap changes the pixels all along the segment it ends.
    for (QPair<int, int> &run : runs) {
        run.first = qMax(0, run.first - 1);
        run.second = qMin(n - 2, run.second + 1);
    }
    for (const QPair<int, int> &run : std::as_const(runs)) {
        // A run ending where it began would be closed where the stroke is not.
        if (points.at(run.first) == points.at(run.second + 1)) {
            painter->drawPolyline(points);
            return;
        }
    }
    // Pens of a pixel or less (with no scaling, as here) draw segment after
    // segment, each on its own: the runs go one after another.
    if (runs.size() == 1 || penWidth <= 1) {
        for (const QPair<int, int> &run : std::as_const(runs))
            painter->drawPolyline(points.constData() + run.first, run.second - run.first + 2);
        return;
    }
    QPainterPath path;
    for (const QPair<int, int> &run : std::as_const(runs)) {
        path.moveTo(points.at(run.first));
        for (int i = run.first + 1; i <= run.second + 1; ++i)
            path.lineTo(points.at(i));
    }
    const QBrush brush = painter->brush();
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
    painter->setBrush(brush);
}

QList<QRectF> CVectorPen::GrowthArea() const
{
    QList<QRectF> area;
    const int n = int(points.size());
    // The new segment and the one before it, whose end the width-1 stroker
    // draws again.
    if (n > 0)
        area.append(pointsBounds(points, qMax(0, n - 3), n, strokeReach(penWidth)));
    // Only the marks that moved: a stroke grows at one or two sides at a time.
    // Compared exactly, as QRectF's == is not: a mark at a slightly other
    // place may round otherwise.
    const auto same = [](const QRectF &a, const QRectF &b) {
        return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() &&
               a.height() == b.height();
    };
    if (state != osIdle && !same(hitRect, hitRectBefore)) {
        const QList<QRectF> before = selectionMarkBounds(hitRectBefore),
                            after = selectionMarkBounds(hitRect);
        for (qsizetype i = 0; i < after.size(); ++i)
            if (!same(before.at(i), after.at(i)))
                area << before.at(i) << after.at(i);
    }
    return area;
}

#include "objects/cvectorsimplesizable.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include <cmath>

namespace {

// Turns the line about its first point to the nearest 15-degree step; the
// length and the first point stay.
QLineF snapped(QLineF line)
{
    line.setAngle(CVectorSimpleSizable::snappedAngle(line.angle()));
    return line;
}

// Halves upward, also for negative coordinates (qRound takes them away from
// zero).
int roundHalfUp(qreal value)
{
    return int(std::floor(value + 0.5));
}

} // namespace

CVectorSimpleSizable::CVectorSimpleSizable(int penWidth, const QColor &color, QPointF pressPoint,
                                           int addon, int number)
    : CVectorObject(penWidth, color, addon), number(number), startPoint(pressPoint),
      endPoint(pressPoint), grabbedEnd(0)
{}

qreal CVectorSimpleSizable::snappedAngle(qreal degrees)
{
    return std::round(degrees / 15.0) * 15.0;
}

bool CVectorSimpleSizable::MousePress(QMouseEvent *event)
{
    // The ends of an unselected object are not live.
    if (state == osIdle) {
        CVectorObject::MousePress(event);
        return false;
    }
    const QPointF pos = event->position();
    if (circleAround(startPoint, 15).contains(pos)) {
        state = osResizing;
        grabbedEnd = 1;
    } else if (circleAround(endPoint, 15).contains(pos)) {
        state = osResizing;
        grabbedEnd = 2;
    } else {
        grabbedEnd = 0;
    }
    CVectorObject::MousePress(event);
    const bool grabbed = grabbedEnd != 0;
    if (grabbed)
        emit Selected(true);
    return grabbed;
}

void CVectorSimpleSizable::MouseMove(QMouseEvent *event)
{
    const QPointF pos = event->position();
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    switch (state) {
    case osDrawing:
        endPoint = pos;
        if (shift)
            endPoint = snapped(QLineF(startPoint, endPoint)).p2();
        reportPoints();
        break;
    case osMoving: {
        const QPointF delta = pos - lastPos;
        startPoint += delta;
        endPoint += delta;
        reportPoints();
        break;
    }
    case osResizing:
        if (grabbedEnd == 1) {
            startPoint = pos;
            if (shift)
                startPoint = snapped(QLineF(endPoint, startPoint)).p2();
        } else if (grabbedEnd == 2) {
            endPoint = pos;
            if (shift)
                endPoint = snapped(QLineF(startPoint, endPoint)).p2();
        }
        reportPoints();
        break;
    default:
        break;
    }
    CVectorObject::MouseMove(event);
}

void CVectorSimpleSizable::MoveBy(int dx, int dy, QRectF area)
{
    startPoint += QPointF(dx, dy);
    endPoint += QPointF(dx, dy);
    CVectorObject::MoveBy(dx, dy, area);
}

void CVectorSimpleSizable::Draw(QPainter *painter)
{
    QPainterPath circle;
    circle.addEllipse(badgeCircle());
    const QPoint picturePos = badgePicturePosition();

    if (addon == daCounter) {
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->drawPixmap(picturePos, addonPixmap);
        strokeWithShadow(painter, circle, objectPen(penColor, 2.0));
        painter->setFont(counterFont());
        painter->drawText(counterPosition(), counterText());
        painter->setRenderHint(QPainter::Antialiasing, false);
    } else if (addon >= daBug && addon <= daRightMouse) {
        painter->setRenderHint(QPainter::Antialiasing, true);
        const QColor circleColor = addon == daBlonde ? QColor(255, 0, 255, 100) : penColor;
        strokeWithShadow(painter, circle, objectPen(circleColor, 2.0));
        painter->drawPixmap(picturePos, addonPixmap);
        painter->setRenderHint(QPainter::Antialiasing, false);
    }

    if (state != osIdle) {
        painter->drawPixmap(handlePosition(startPoint), handlePixmap);
        painter->drawPixmap(handlePosition(endPoint), handlePixmap);
    }
}

QRectF CVectorSimpleSizable::badgeCircle() const
{
    return QRectF(startPoint.x() - addonPixmap.width() / 2,
                  startPoint.y() - addonPixmap.height() / 2, 48.0, 48.0);
}

QPoint CVectorSimpleSizable::badgePicturePosition() const
{
    // int() truncates toward zero, which is where the picture is placed.
    return QPoint(int(startPoint.x() - addonPixmap.width() / 2),
                  int(startPoint.y() - addonPixmap.height() / 2));
}

QPoint CVectorSimpleSizable::handlePosition(QPointF end)
{
    return QPoint(int(end.x() - 6), int(end.y() - 6));
}

QFont CVectorSimpleSizable::counterFont() const
{
    return QFont(QStringLiteral("Tahoma"), number >= 100 ? 18 : 20);
}

QString CVectorSimpleSizable::counterText() const
{
    return QString::number(number);
}

QPoint CVectorSimpleSizable::counterPosition() const
{
    const int offset = number >= 100 ? 20 : (number >= 10 ? 15 : 8);
    return QPoint(roundHalfUp(startPoint.x()) - offset, roundHalfUp(startPoint.y()) + 10);
}

bool CVectorSimpleSizable::DescribeDrawing(QList<DrawnPart> *parts) const
{
    const bool selected = state != osIdle;
    for (const QPointF &end : {startPoint, endPoint}) {
        DrawnPart handle;
        addValues(&handle.state, selected);
        if (selected) {
            const QPoint at = handlePosition(end);
            handle.bounds = QRectF(at, QSizeF(handlePixmap.size())).adjusted(-1, -1, 1, 1);
            addValues(&handle.state, at);
            addPixmap(&handle.state, handlePixmap);
        }
        parts->append(handle);
    }

    DrawnPart badge;
    const bool badged = addon >= daBug && addon <= daRightMouse;
    addValues(&badge.state, badged);
    if (badged) {
        // The circle's 2-pixel stroke and its shadow, and the picture.
        badge.bounds = badgeCircle()
                           .adjusted(-3, -3, 4, 4)
                           .united(QRectF(badgePicturePosition(), QSizeF(addonPixmap.size()))
                                       .adjusted(-1, -1, 1, 1));
        addValues(&badge.state, startPoint, addon);
        addColor(&badge.state, penColor);
        addPixmap(&badge.state, addonPixmap);
        if (addon == daCounter) {
            const QString text = counterText();
            const QRectF glyphs =
                QFontMetricsF(counterFont()).boundingRect(text).translated(counterPosition());
            // Hinting and antialiasing may reach a little beyond the metrics.
            badge.bounds = badge.bounds.united(glyphs.adjusted(-4, -4, 4, 4));
            addValues(&badge.state, number);
        }
    }
    parts->append(badge);
    return true;
}

QPainterPath CVectorSimpleSizable::hitBand() const
{
    const qreal d = qMax(penWidth, 5);
    const qreal a = QLineF(startPoint, endPoint).angle();
    // The point at distance d from p in direction b (degrees, counter-clockwise
    // on the screen, whose y axis points down).
    const auto away = [d](QPointF p, qreal b) {
        const qreal r = qDegreesToRadians(b);
        return QPointF(p.x() + d * std::cos(r), p.y() - d * std::sin(r));
    };
    QPainterPath band;
    band.moveTo(away(startPoint, a - 90));
    band.lineTo(away(endPoint, a - 90));
    band.lineTo(away(endPoint, a + 90));
    band.lineTo(away(startPoint, a + 90));
    band.closeSubpath();
    return band;
}

QPainterPath CVectorSimpleSizable::circleAround(QPointF centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius));
    return path;
}

void CVectorSimpleSizable::reportSelected()
{
    emit Selected(true);
    reportPoints();
}

void CVectorSimpleSizable::reportPoints()
{
    emit signal_ObjectInfo(startPoint, endPoint, static_cast<DrawTools>(type));
}

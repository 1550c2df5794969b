#ifndef CVECTORSIMPLESIZABLE_H
#define CVECTORSIMPLESIZABLE_H

#include "objects/cvectorobject.h"

#include <QFont>
#include <QPainterPath>
#include <QPoint>
#include <QString>

// Base of the objects defined by two points (line, arrows): drags the second
// point out, moves the object, reshapes it by either end of a selected object
// and draws the arrow badge at startPoint and the end handles.
class CVectorSimpleSizable : public CVectorObject
{
public:
    CVectorSimpleSizable(int penWidth, const QColor &color, QPointF pressPoint, int addon,
                         int number);

    void Draw(QPainter *painter) override;
    void MouseMove(QMouseEvent *event) override;
    bool MousePress(QMouseEvent *event) override;
    void MoveBy(int dx, int dy, QRectF area) override;
    // The two end handles and the badge; subclasses append their body.
    bool DescribeDrawing(QList<DrawnPart> *parts) const override;

    // Nearest multiple of 15 degrees, halves away from zero (7.5 gives 15).
    static qreal snappedAngle(qreal degrees);

    int number;
    QPointF startPoint;
    QPointF endPoint;
    int grabbedEnd;

protected:
    // The body band shared by the line and the arrow: a rectangle of half-width
    // max(penWidth, 5) along the segment, ending at the two points.
    QPainterPath hitBand() const;
    // The ellipse inscribed in the square of side 2 * radius around centre.
    static QPainterPath circleAround(QPointF centre, qreal radius);
    // Reports a press the object took: selected, with its two points.
    void reportSelected();
    void reportPoints();

private:
    // Where Draw puts the badge's circle and picture, and an end's handle.
    QRectF badgeCircle() const;
    QPoint badgePicturePosition() const;
    static QPoint handlePosition(QPointF end);
    // The number of a numbered arrow: its font, its text and where it starts.
    QFont counterFont() const;
    QString counterText() const;
    QPoint counterPosition() const;
};

#endif // CVECTORSIMPLESIZABLE_H

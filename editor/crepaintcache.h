#ifndef CREPAINTCACHE_H
#define CREPAINTCACHE_H

#include "objects/cvectorobject.h"

#include <functional>
#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRegion>

class QPaintDevice;
class QPainter;
class QPixmap;

// The pixels the canvas painted last, kept so that a paint redraws only what
// changed since. Every paint describes the scene and compares it with what
// the last paint found, so that changes made by anyone, through the canvas's
// public members as much as through the mouse, reach the kept pixels. The
// exposed area is painted from those pixels where they are up to date, and
// composed as it always was where they are not; the pixels composed there are
// kept. Composing part of the canvas under a clip paints the same pixels as
// composing all of it, except for wide straight lines, which are therefore
// composed whole or not kept.
//
// Pixels outside the picture show whatever lay on the device before the
// paint, so only the picture's area is kept; and only while the picture is
// opaque, which makes every pixel there depend on the canvas alone.
class CRepaintCache
{
public:
    // Composes the canvas straightforwardly within area; whether any object
    // was drawn.
    using Compose = std::function<bool(QPainter *painter, const QRegion &area)>;

    // Paints `exposed` of the canvas `everything` onto `device` through
    // `painter`. `order` is the drawing order, `canvasKey` and `font` what
    // else the canvas's pixels depend on, `pictureArea` where the picture
    // lies on the canvas.
    void paint(QPainter &painter, QPaintDevice *device, const QRegion &exposed,
               const QList<CVectorObject *> &order, const QByteArray &canvasKey, const QFont &font,
               const QRect &everything, const QPixmap &picture, const QRect &pictureArea,
               const Compose &compose);
    // Whether the object at `index` of the order being painted draws
    // anything within area (true when it cannot tell).
    bool reaches(qsizetype index, const QRegion &area) const;
    // The area grown by every wide line of the last paint that it touches:
    // such lines come out exactly only when drawn whole.
    QRegion withWholeLines(const QRegion &area, const QRegion &limit) const;

    // Where two descriptions of one object paint differently, added to area.
    static void addChangedParts(QList<QRect> *area, const QList<CVectorObject::DrawnPart> &before,
                                const QList<CVectorObject::DrawnPart> &after);
    // Rectangles to a region; a long list becomes its bounding rectangle.
    static QRegion regionOf(const QList<QRect> &rects);

    // One object as a paint found it.
    struct DrawnObject
    {
        const CVectorObject *object = nullptr;
        bool described = false;
        QList<CVectorObject::DrawnPart> parts;
    };

private:
    // The canvas and the objects as the last paint found them.
    QByteArray canvasKey;
    QFont canvasFont;
    QList<DrawnObject> scene;
    bool painted = false;
    // The wide lines of that scene.
    QList<QRect> wide;

    // The composed pixels, in canvas coordinates, for one device format and
    // one position of the canvas on its device (whole-pixel shifts can round
    // half-pixel positions the other way), and where they are up to date.
    QImage pixels;
    QPoint deviceOffset;
    QRegion valid;

    qint64 opaqueKey = 0;
    bool opaque = false;
};

#endif // CREPAINTCACHE_H

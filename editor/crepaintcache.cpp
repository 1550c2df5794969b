#include "crepaintcache.h"

#include <cmath>
#include <cstring>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>

namespace {

using DrawnPart = CVectorObject::DrawnPart;
using DrawnObject = CRepaintCache::DrawnObject;

QList<DrawnObject> describe(const QList<CVectorObject *> &order)
{
    QList<DrawnObject> scene;
    scene.reserve(order.size());
    for (const CVectorObject *object : order) {
        DrawnObject drawn;
        drawn.object = object;
        drawn.described = object->DescribeDrawing(&drawn.parts);
        scene.append(drawn);
    }
    return scene;
}

// Rectangles to a region; a long list becomes its bounding rectangle, as
// regions of many rectangles get slow to build and to paint.
QRegion regionOf(const QList<QRect> &rects)
{
    QRegion region;
    if (rects.size() > 64) {
        QRect all;
        for (const QRect &r : rects)
            all |= r;
        return QRegion(all);
    }
    for (const QRect &r : rects)
        region += r;
    return region;
}

void addBounds(QList<QRect> *area, const QList<DrawnPart> &parts)
{
    for (const DrawnPart &part : parts)
        if (!part.bounds.isEmpty())
            area->append(part.bounds.toAlignedRect());
}

// Where two descriptions of one object paint differently.
void addChangedParts(QList<QRect> *area, const QList<DrawnPart> &before,
                     const QList<DrawnPart> &after)
{
    const qsizetype common = qMin(before.size(), after.size());
    for (qsizetype i = 0; i < common; ++i) {
        const DrawnPart &b = before.at(i), &a = after.at(i);
        if (b.state == a.state && b.bounds == a.bounds && b.wholeOnly == a.wholeOnly)
            continue;
        if (!b.bounds.isEmpty())
            area->append(b.bounds.toAlignedRect());
        if (!a.bounds.isEmpty())
            area->append(a.bounds.toAlignedRect());
    }
    addBounds(area, before.mid(common));
    addBounds(area, after.mid(common));
}

// Where the canvas paints differently now than when `before` was painted;
// everything when an object cannot tell or the drawing order changed.
QRegion changedArea(const QList<DrawnObject> &before, const QList<DrawnObject> &after,
                    const QRect &everything)
{
    QHash<const CVectorObject *, qsizetype> index;
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (!before.at(i).described)
            return everything;
        index.insert(before.at(i).object, i);
    }
    QList<bool> seen(before.size(), false);
    QList<QRect> area;
    qsizetype last = -1;
    for (const DrawnObject &a : after) {
        if (!a.described)
            return everything;
        const auto it = index.constFind(a.object);
        if (it == index.constEnd() || seen.at(*it)) {
            addBounds(&area, a.parts);
            continue;
        }
        if (*it < last)
            return everything;
        last = *it;
        seen[*it] = true;
        addChangedParts(&area, before.at(*it).parts, a.parts);
    }
    for (qsizetype i = 0; i < before.size(); ++i)
        if (!seen.at(i))
            addBounds(&area, before.at(i).parts);
    return regionOf(area) & everything;
}

bool reaches(const DrawnObject &drawn, const QRegion &area)
{
    if (!drawn.described)
        return true;
    for (const DrawnPart &part : drawn.parts)
        if (!part.bounds.isEmpty() && area.intersects(part.bounds.toAlignedRect()))
            return true;
    return false;
}

QList<QRect> wholeOnlyParts(const QList<DrawnObject> &scene)
{
    QList<QRect> wide;
    for (const DrawnObject &drawn : scene)
        for (const DrawnPart &part : drawn.parts)
            if (part.wholeOnly && !part.bounds.isEmpty())
                wide.append(part.bounds.toAlignedRect());
    return wide;
}

// Grows area by every wide line that it touches, line after line, so that a
// repaint draws such lines whole.
QRegion withWholeLines(QRegion area, const QList<QRect> &wide, const QRegion &limit)
{
    for (bool grown = true; grown;) {
        grown = false;
        for (const QRect &line : wide) {
            const QRegion add = QRegion(line & limit.boundingRect()) & limit;
            if (area.intersects(line) && !(add - area).isEmpty()) {
                area += add;
                grown = true;
            }
        }
    }
    return area;
}

// The rectangles of a region gathered into groups of nearby ones.
QList<QRect> nearbyGroups(const QRegion &region)
{
    constexpr int Near = 48;
    QList<QRect> groups;
    for (const QRect &r : region) {
        QRect group = r;
        for (qsizetype i = 0; i < groups.size();) {
            if (groups.at(i).adjusted(-Near, -Near, Near, Near).intersects(group)) {
                group |= groups.takeAt(i);
                i = 0;
            } else {
                ++i;
            }
        }
        groups.append(group);
    }
    return groups;
}

// The image a painter paints into, when the pixels it paints can be kept
// and painted back unchanged: a 32-bit raster image at one device pixel per
// canvas pixel, shifted by whole pixels, with the painter in its first state.
const QImage *reusableDevice(QPainter &painter, QPoint *offset)
{
    QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return nullptr;
    const auto *image = static_cast<const QImage *>(engine->paintDevice());
    if (image->format() != QImage::Format_RGB32 &&
        image->format() != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    const QTransform t = painter.deviceTransform();
    if (image->devicePixelRatio() != 1.0 || t.type() > QTransform::TxTranslate ||
        t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()) || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    *offset = QPoint(int(t.dx()), int(t.dy()));
    return image;
}

bool isOpaque(const QPixmap &picture)
{
    if (!picture.hasAlphaChannel())
        return true;
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

} // namespace

void CRepaintCache::addChangedParts(QList<QRect> *area, const QList<DrawnPart> &before,
                                    const QList<DrawnPart> &after)
{
    ::addChangedParts(area, before, after);
}

QRegion CRepaintCache::regionOf(const QList<QRect> &rects)
{
    return ::regionOf(rects);
}

bool CRepaintCache::reaches(qsizetype index, const QRegion &area) const
{
    return index >= scene.size() || ::reaches(scene.at(index), area);
}

QRegion CRepaintCache::withWholeLines(const QRegion &area, const QRegion &limit) const
{
    return ::withWholeLines(area, wide, limit);
}

void CRepaintCache::paint(QPainter &painter, QPaintDevice *device, const QRegion &exposed,
                          const QList<CVectorObject *> &order, const QByteArray &key,
                          const QFont &font, const QRect &everything, const QPixmap &picture,
                          const QRect &pictureArea, const Compose &compose)
{
    const QByteArray canvasKeyNow = key;
    const QFont canvasFontNow = font;
    const QList<DrawnObject> now = describe(order);
    const QRegion changedNow = painted && canvasKeyNow == canvasKey && canvasFontNow == canvasFont
                                   ? changedArea(scene, now, everything)
                                   : QRegion(everything);
    canvasKey = canvasKeyNow;
    canvasFont = canvasFontNow;
    scene = now;
    wide = wholeOnlyParts(scene);
    painted = true;

    QPoint offset;
    const QImage *image = reusableDevice(painter, &offset);
    if (opaqueKey != picture.cacheKey()) {
        opaqueKey = picture.cacheKey();
        opaque = isOpaque(picture);
    }
    if (!image || picture.devicePixelRatio() != 1.0 || !opaque) {
        pixels = QImage();
        valid = QRegion();
        compose(&painter, exposed);
        return;
    }
    if (pixels.format() != image->format() || pixels.size() != everything.size() ||
        deviceOffset != offset) {
        pixels = QImage(everything.size(), image->format());
        deviceOffset = offset;
        valid = QRegion();
    }
    valid -= changedNow;

    const QRegion direct = ::withWholeLines(exposed - valid, wide, exposed);
    const QRegion reused = exposed - direct;
    if (!reused.isEmpty()) {
        // The kept pixels are opaque: copying them is drawing them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect &r : reused)
            painter.drawImage(r.topLeft(), pixels, r);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (direct.isEmpty())
        return;

    // The rasterizer works within the bounds of the system clip, and a stroke
    // costs as much as the area it crosses there: far-apart pieces of the
    // region are composed each under a system clip of its own.
    QPaintEngine *engine = painter.paintEngine();
    const QRegion systemClip = engine->systemClip();
    const QRegion deviceArea =
        systemClip.isEmpty() ? QRegion(QRect(QPoint(0, 0), image->size())) : systemClip;
    const QRegion visible = deviceArea.translated(-offset);
    // Where no object was drawn the picture is all there is, and drawing it
    // again costs no more than copying kept pixels: such pieces are not kept.
    QRegion composed, drawnOn;
    QList<QRect> clipBounds;
    const QList<QRect> groups = nearbyGroups(direct);
    if (groups.size() > 1) {
        painter.end();
        for (const QRect &group : groups) {
            const QRegion piece = direct & group;
            engine->setSystemClip(deviceArea & piece.translated(offset));
            const bool begun = painter.begin(device);
            if (!begun || painter.paintEngine() != engine ||
                engine->systemClip() != (deviceArea & piece.translated(offset))) {
                // Not the painter expected: the rest in one piece below.
                if (begun)
                    painter.end();
                break;
            }
            // The same clip once more, for objects that skip what it hides.
            painter.setClipRegion(piece);
            if (compose(&painter, piece))
                drawnOn += piece;
            painter.end();
            composed += piece;
            clipBounds.append((piece & visible).boundingRect());
        }
        engine->setSystemClip(systemClip);
        if (composed != direct && !painter.begin(device))
            return;
    }
    if (composed != direct) {
        const QRegion rest = direct - composed;
        if (rest != exposed)
            painter.setClipRegion(rest);
        if (compose(&painter, rest))
            drawnOn += rest;
        painter.setClipping(false);
        clipBounds.append((rest & visible).boundingRect());
    }

    QRegion kept = drawnOn & pictureArea & visible;
    // A wide line cut by the clip may differ from the line drawn whole.
    for (const QRect &line : wide)
        for (const QRect &bounds : std::as_const(clipBounds))
            if (bounds.intersects(line) && !bounds.contains(line))
                kept -= line;
    for (const QRect &r : kept) {
        const qsizetype bytes = qsizetype(r.width()) * 4;
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(pixels.scanLine(y) + r.left() * 4,
                        image->constScanLine(y + offset.y()) + (r.left() + offset.x()) * 4, bytes);
    }
    valid += kept;
}

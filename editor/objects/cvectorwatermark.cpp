#include "objects/cvectorwatermark.h"

#include "files/cimagefilereader.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>

CVectorWatermark::CVectorWatermark(int position, int x, int y, const QString &text,
                                   const QString &fileName, int kind)
    : CVectorObject(6, Qt::red, daNone), x(x), y(y), text(text), fileName(fileName), kind(kind),
      pictureLoaded(false), position(position)
{
    type = dtWatermark;
    if (kind == 1) {
        QString reason;
        picture = QPixmap::fromImage(CImageFileReader::Read(fileName, &reason));
        pictureLoaded = !picture.isNull();
    } else if (kind == 2) {
        // Taken once: every save of this canvas shows the moment it was built.
        this->text = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
}

void CVectorWatermark::MoveBy(int, int, QRectF area)
{
    // The anchor is a corner of the area's size from the origin, wherever the
    // area itself lies: after a crop the crop rectangle is passed.
    const int width = static_cast<int>(area.width());
    const int height = static_cast<int>(area.height());
    switch (position) {
    case 0:
        x = 0;
        y = 0;
        break;
    case 1:
        x = 0;
        y = height;
        break;
    case 2:
        x = width;
        y = 0;
        break;
    case 3:
        x = width;
        y = height;
        break;
    default:
        break;
    }
}

namespace {

// Where the content goes relative to the anchor, 4 pixels in from the
// corner's edges; `drop` is how far the content is taken to reach above its
// drawing origin: a text's full height (drawn from its baseline), 0 for a
// picture (drawn from its top left).
QPointF cornerOffset(int position, qreal w, qreal h, qreal drop)
{
    switch (position) {
    case 0:
        return QPointF(4, drop + 4);
    case 1:
        return QPointF(4, -4 - h);
    case 2:
        return QPointF(-4 - w, drop + 4);
    case 3:
        return QPointF(-4 - w, -4 - h);
    default:
        return QPointF(0, 0);
    }
}

} // namespace

QPainterPath CVectorWatermark::textPath() const
{
    QPainterPath path;
    path.addText(QPointF(x, y), QFont(QStringLiteral("Tahoma"), 10), text);
    // The full height is kept from the edge at top and bottom corners
    // alike, so at the bottom the baseline sits h + 4 above the edge.
    const QRectF bounds = path.controlPointRect();
    path.translate(cornerOffset(position, bounds.width(), bounds.height(), bounds.height()));
    return path;
}

QPointF CVectorWatermark::picturePosition() const
{
    return QPointF(x, y) + cornerOffset(position, picture.width(), picture.height(), 0);
}

bool CVectorWatermark::outlineCurrent() const
{
    return outlinePosition == position && outlineAnchor == QPoint(x, y) && outlineText == text;
}

void CVectorWatermark::Draw(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (kind == 0 || kind == 2) {
        if (!outlineCurrent()) {
            outline = textPath();
            outlineText = text;
            outlineAnchor = QPoint(x, y);
            outlinePosition = position;
        }
        QPainterPath path = outline;
        strokeWithShadow(painter, path, objectPen(Qt::white, 1.0));
        path.setFillRule(Qt::OddEvenFill);
        painter->fillPath(path, QBrush(Qt::white, Qt::SolidPattern));
    } else if (kind == 1 && pictureLoaded) {
        painter->drawPixmap(picturePosition(), picture);
    }
    painter->setRenderHint(QPainter::Antialiasing, false);
}

bool CVectorWatermark::DescribeDrawing(QList<DrawnPart> *parts) const
{
    DrawnPart mark;
    addValues(&mark.state, kind);
    if (kind == 0 || kind == 2) {
        const QPainterPath path = outlineCurrent() ? outline : textPath();
        // The 1-pixel outline and its shadow a pixel off.
        if (!path.isEmpty())
            mark.bounds = path.controlPointRect().adjusted(-3, -3, 3, 3);
        addPath(&mark.state, path);
    } else if (kind == 1 && pictureLoaded) {
        mark.bounds = QRectF(picturePosition(), QSizeF(picture.size())).adjusted(-1, -1, 1, 1);
        addValues(&mark.state, picturePosition());
        addPixmap(&mark.state, picture);
    }
    parts->append(mark);
    return true;
}

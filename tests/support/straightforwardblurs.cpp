#include "straightforwardblurs.h"

#include "cscreen.h"
#include "cunselectedobjects.h"
#include "objects/cvectorsizableblur.h"

#include <algorithm>
#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>

namespace {

QPen framePen(const QColor &color, qreal width)
{
    return QPen(QBrush(color, Qt::SolidPattern), width, Qt::SolidLine, Qt::SquareCap,
                Qt::BevelJoin);
}

void drawDocumentFrame(QPainter *painter, int w, int h)
{
    painter->setBrush(Qt::NoBrush);
    painter->setPen(framePen(Qt::lightGray, 1));
    painter->drawRect(QRect(QPoint(1, 1), QPoint(w - 2, h - 2)));
    painter->setPen(framePen(Qt::gray, 1));
    painter->drawRect(QRect(QPoint(0, 0), QPoint(w - 3, h - 3)));
}

// Half the smaller side.
int blockSize(int width, int height)
{
    return std::max(1, std::min(width, height) / 2);
}

void prepare(CVectorObject *object, QPixmap *composite)
{
    if (auto *blur = dynamic_cast<CVectorSizableBlur *>(object))
        straightforward::prepareBackground(blur, composite);
    else
        object->PrepareBackground(composite);
}

} // namespace

namespace straightforward {

void pixelate(QImage *image, int block)
{
    for (int top = 0; top < image->height(); top += block) {
        for (int left = 0; left < image->width(); left += block) {
            const QRect cell = QRect(left, top, block, block) & image->rect();
            const int count = cell.width() * cell.height();
            qint64 sums[4] = {0, 0, 0, 0};
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                const uchar *line = image->constScanLine(y);
                for (int x = cell.left(); x <= cell.right(); ++x)
                    for (int c = 0; c < 4; ++c)
                        sums[c] += line[x * 4 + c];
            }
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                uchar *line = image->scanLine(y);
                for (int x = cell.left(); x <= cell.right(); ++x)
                    for (int c = 0; c < 4; ++c)
                        line[x * 4 + c] = uchar((sums[c] + count / 2) / count);
            }
        }
    }
}

void prepareBackground(CVectorSizableBlur *blur, QPixmap *composite)
{
    QGraphicsScene scene;
    const QRectF &rect = blur->rect;
    const QRect cut(qRound(rect.x()), qRound(rect.y()), qRound(rect.width()),
                    qRound(rect.height()));
    if (cut.isEmpty()) {
        blur->patch = QPixmap();
        return;
    }
    QPixmap &patch = blur->patch;
    patch = composite->copy(cut);
    if (patch.isNull())
        return;

    QImage image = patch.toImage();
    if (image.format() != QImage::Format_RGB32 &&
        image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
    straightforward::pixelate(&image, blockSize(image.width(), image.height()));
    patch = QPixmap::fromImage(image);

    QPainter painter(&patch);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(QBrush(Qt::white, Qt::DiagCrossPattern));
    painter.drawRect(patch.rect());

    QGraphicsPixmapItem *item = new QGraphicsPixmapItem(patch.copy(patch.rect()));
    QGraphicsBlurEffect *effect = new QGraphicsBlurEffect;
    effect->setBlurHints(QGraphicsBlurEffect::QualityHint);
    effect->setBlurRadius(8.0);
    item->setGraphicsEffect(effect);
    scene.addItem(item);
    for (int pass = 0; pass < 5; ++pass)
        scene.render(&painter, QRectF(), QRectF(), Qt::KeepAspectRatio);
    delete effect;
    delete item;
    painter.end();
}

QImage blurred(const QImage &area)
{
    CVectorSizableBlur blur(QPointF(), 1, Qt::gray);
    blur.rect = QRectF(area.rect());
    QPixmap composite = QPixmap::fromImage(area);
    prepareBackground(&blur, &composite);
    return blur.patch.toImage();
}

QPixmap canvasSource(const CScreen *screen)
{
    const QPixmap &picture = screen->picture;
    const QPoint offset = screen->singleEditor ? QPoint(0, 0) : QPoint(1, 1);
    QImage source(picture.size() + QSize(offset.x(), offset.y()), picture.toImage().format());
    source.fill(Qt::transparent);
    QPainter painter(&source);
    if (!screen->singleEditor)
        drawDocumentFrame(&painter, screen->width(), screen->height());
    painter.drawPixmap(offset, picture);
    painter.end();
    return QPixmap::fromImage(source);
}

void updateBlurs(CScreen *screen)
{
    const CUnselectedObjects unselected(screen->objects);
    const QPixmap &picture = screen->picture;
    QPixmap source = canvasSource(screen);
    QPainter painter(&source);
    const QRectF pictureRect(0, 0, picture.width(), picture.height());
    for (CVectorObject *object : std::as_const(screen->objects)) {
        if (object->type == dtWatermark)
            object->MoveBy(0, 0, pictureRect);
        if (object->type == dtBlur) {
            painter.end();
            prepare(object, &source);
            painter.begin(&source);
        }
        object->Draw(&painter);
    }
}

void blurRefresh(CScreen *screen, CVectorObject *sender)
{
    const CUnselectedObjects unselected(screen->objects);
    QPixmap source = canvasSource(screen);
    QPainter painter(&source);
    for (CVectorObject *object : std::as_const(screen->objects)) {
        if (object == sender) {
            painter.end();
            prepare(object, &source);
            painter.begin(&source);
            object->Draw(&painter);
            break;
        }
        object->Draw(&painter);
    }
    painter.end();
}

} // namespace straightforward

#include "straightforwardblurs.h"

#include "cscreen.h"
#include "cvectorsizableblur.h"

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

void prepare(CVectorObject *object, QPixmap *composite)
{
    if (auto *blur = dynamic_cast<CVectorSizableBlur *>(object))
        straightforward::prepareBackground(blur, composite);
    else
        object->PrepareBackground(composite);
}

} // namespace

namespace straightforward {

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

void updateBlurs(CScreen *screen)
{
    const QPixmap &picture = screen->picture;
    QPixmap source = picture.copy();
    QPainter painter(&source);
    drawDocumentFrame(&painter, screen->width(), screen->height());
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
    QPixmap source = screen->picture.copy();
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

#ifndef ICONS_H
#define ICONS_H

#include "badges.h"

#include <QtGlobal>

class QPainter;

// Tool and command icons, each drawn in a 32 x 32 box.
void drawPencil(QPainter &painter);
void drawEllipse(QPainter &painter);
void drawRectangle(QPainter &painter);
void drawLine(QPainter &painter);
void drawArrow(QPainter &painter);
void drawBadgeArrow(QPainter &painter, Badge badge);
void drawCrop(QPainter &painter);
void drawText(QPainter &painter);
void drawBlur(QPainter &painter);
void drawImage(QPainter &painter);
void drawBox(QPainter &painter);
void drawSave(QPainter &painter);
void drawNew(QPainter &painter);
void drawOpen(QPainter &painter);
void drawFont(QPainter &painter);
void drawObjects(QPainter &painter);
void drawColor(QPainter &painter);
void drawWidth(QPainter &painter);
void drawUpload(QPainter &painter);
void drawClose(QPainter &painter);
void drawDelete(QPainter &painter);
void drawMainIcon(QPainter &painter);

// The larger arrow, in a 64 x 64 box.
void drawArrow64(QPainter &painter);

// The handle mark of a selected object, in a 12 x 12 box.
void drawHandlePoint(QPainter &painter);

// A boxing glove in a 100 x 100 box, cuff at the bottom, fist at the top;
// shared by the tool icon and the stamps.
void drawGlove(QPainter &painter, qreal edgeWidth);

#endif // ICONS_H

#ifndef BENCHCANVAS_H
#define BENCHCANVAS_H

#include "cscreen.h"

#include <memory>
#include <QMouseEvent>
#include <QPixmap>
#include <QPolygonF>
#include <QRectF>
#include <QTemporaryDir>

constexpr int BenchWidth = 3840, BenchHeight = 2160;

// The generated 4K desktop, made once per run.
const QPixmap &benchDesktop();
QTemporaryDir &benchOutputDir();

// A document canvas (one-pixel frame) holding the desktop picture.
std::unique_ptr<CScreen> benchCanvas();

// Objects as they are after their drawing ended.
template <typename T> T *idleObject(T *object)
{
    object->state = osIdle;
    return object;
}
CVectorObject *frameObject(class CVectorSizable *object, const QRectF &rect);

// A long wavy stroke of `points` points starting at `origin`.
QPolygonF benchStroke(int points, QPointF origin);

void sendMouse(QWidget *w, QEvent::Type type, QPointF pos);

#endif // BENCHCANVAS_H

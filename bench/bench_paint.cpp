// One full paint of a 4K document canvas holding 200 objects.

#include "benchcanvas.h"
#include "benchcase.h"
#include "cvectorpen.h"
#include "cvectorsimplesizablearrow.h"
#include "cvectorsizableblur.h"
#include "cvectorsizableellipse.h"
#include "cvectorsizablerectangle.h"
#include "cvectortext.h"

namespace {

// 73 rectangles, 72 ellipses, 20 texts, 20 badged arrows, 10 pens of 2,000
// points, 5 blurs.
void fillCanvas(CScreen *screen)
{
    QList<CVectorObject *> &objects = screen->objects;
    const QColor colors[] = {Qt::red, Qt::blue, Qt::darkGreen, Qt::magenta};
    for (int i = 0; i < 145; ++i) {
        const QRectF r(80 + (i * 211) % 3400, 60 + (i * 137) % 1900, 120 + i % 7 * 30,
                       80 + i % 5 * 25);
        const QColor &c = colors[i % 4];
        if (i % 2 == 0)
            objects << frameObject(new CVectorSizableRectangle(r.topLeft(), 6, c), r);
        else
            objects << frameObject(new CVectorSizableEllipse(r.topLeft(), 6, c), r);
    }
    for (int i = 0; i < 20; ++i)
        objects << idleObject(new CVectorText(
            QFont(QStringLiteral("DejaVu Sans"), 30), QPointF(100 + i * 180, 150 + i * 90),
            QStringLiteral("Look here %1\nsecond line").arg(i), 6, colors[i % 4]));
    for (int i = 0; i < 20; ++i) {
        const QPointF tail(300 + i * 170, 1800 - i * 60);
        auto *arrow = new CVectorSimpleSizableArrow(tail, 6, colors[i % 4], daBug + i % 9, i + 1);
        arrow->endPoint = tail + QPointF(120 + i * 5, -160);
        objects << idleObject(arrow);
    }
    for (int i = 0; i < 10; ++i) {
        auto *pen = new CVectorPen(6, colors[i % 4]);
        pen->points = benchStroke(2000, QPointF(200 + i * 300, 600 + i * 100));
        objects << idleObject(pen);
    }
    for (int i = 0; i < 5; ++i) {
        const QRectF r(400 + i * 650, 900, 400, 300);
        objects << frameObject(new CVectorSizableBlur(r.topLeft(), 1, Qt::gray), r);
    }
    screen->UpdateBlurs();
}

void FullPaint(benchmark::State &state)
{
    auto screen = benchCanvas();
    fillCanvas(screen.get());
    QImage target(screen->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        screen->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

const bool registered = [] {
    addBenchmark(benchmark::RegisterBenchmark("paint/200_objects", FullPaint)
                     ->Iterations(5)
                     ->Unit(benchmark::kMillisecond));
    addRow(BenchRow("2. full paint, 4K, 200 objects (budget)", "paint/200_objects", "", 1.0, "ms",
                    16));
    return true;
}();

} // namespace

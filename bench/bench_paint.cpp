// Painting a 4K document canvas holding 200 objects: a repaint of the
// unchanged canvas (the table row), its first paint, and the paints that a pen
// drawn over it costs on a shown canvas.

#include "benchcanvas.h"
#include "benchcase.h"
#include "objects/cvectorpen.h"
#include "objects/cvectorsimplesizablearrow.h"
#include "objects/cvectorsizableblur.h"
#include "objects/cvectorsizableellipse.h"
#include "objects/cvectorsizablerectangle.h"
#include "objects/cvectortext.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <QCoreApplication>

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

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A paint with nothing changed since the previous one, as an expose or a
// repaint of the whole canvas after a change elsewhere gives it.
void Repaint(benchmark::State &state)
{
    auto screen = benchCanvas();
    fillCanvas(screen.get());
    QImage target(screen->size(), QImage::Format_ARGB32_Premultiplied);
    screen->render(&target);
    for (auto _ : state) {
        screen->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

// The first paint of a canvas: everything composed; range(0) says whether
// the 200 objects are there or only the picture, as in a new capture.
void FirstPaint(benchmark::State &state)
{
    QImage target(benchDesktop().size() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto screen = benchCanvas();
        if (state.range(0))
            fillCanvas(screen.get());
        const auto start = std::chrono::steady_clock::now();
        screen->render(&target);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        benchmark::DoNotOptimize(target.constBits());
    }
}

// A 500-step pen drag over the shown canvas, each move followed by the paint
// it asks for; range(0) says whether the 200 objects lie below the stroke.
void PenDrag(benchmark::State &state)
{
    constexpr int Steps = 500;
    auto screen = benchCanvas();
    if (state.range(0))
        fillCanvas(screen.get());
    screen->show();
    QCoreApplication::processEvents();
    double cpu = 0;
    for (auto _ : state) {
        screen->ApplyTool(dtPen);
        QCoreApplication::processEvents();
        const QPointF from(300, 400), to(3500, 1900);
        sendMouse(screen.get(), QEvent::MouseButtonPress, from);
        QCoreApplication::processEvents();
        const double cpuStart = processCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 1; i <= Steps; ++i) {
            const QPointF p =
                from + (to - from) * (double(i) / Steps) + QPointF(0, 60 * std::sin(i * 0.05));
            sendMouse(screen.get(), QEvent::MouseMove, p);
            QCoreApplication::processEvents();
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        cpu += processCpuSeconds() - cpuStart;
        state.SetIterationTime(took.count() / Steps);
        sendMouse(screen.get(), QEvent::MouseButtonRelease, to);
        QCoreApplication::processEvents();
        delete screen->objects.takeLast();
    }
    state.counters["cpu_us"] = cpu / double(state.iterations()) / Steps * 1e6;
}

const bool registered = [] {
    addBenchmark(benchmark::RegisterBenchmark("paint/repaint_200_objects", Repaint)
                     ->Iterations(20)
                     ->Unit(benchmark::kMillisecond));
    addBenchmark(benchmark::RegisterBenchmark("paint/first_paint", FirstPaint)
                     ->Arg(0)
                     ->Arg(1)
                     ->Iterations(3)
                     ->UseManualTime()
                     ->Unit(benchmark::kMillisecond));
    addBenchmark(benchmark::RegisterBenchmark("paint/pen_drag_move", PenDrag)
                     ->Arg(0)
                     ->Arg(1)
                     ->Iterations(2)
                     ->UseManualTime()
                     ->Unit(benchmark::kMicrosecond));
    addRow(BenchRow("2. repaint, 4K, 200 objects unchanged (budget)", "paint/repaint_200", "", 1.0,
                    "ms", 16));
    return true;
}();

} // namespace

// The blur refresh after a mouse release: 20 areas of 400 x 300 on 4K,
// against the plain refresh (full copy, every object drawn, each patch
// pixelated and blurred by a graphics scene five times) on the same canvas;
// and the release over one area, of 400 x 300 or the whole picture, which
// has to stay quick enough to follow the mouse.

#include "benchcanvas.h"
#include "benchcase.h"
#include "objects/cvectorsizableblur.h"
#include "straightforwardblurs.h"

namespace {

// Untimed runs before either is measured: the first few pay for fresh
// memory pages until the allocator settles on reusing its blocks of 4K
// pictures, which is not what a release costs on a canvas in use.
constexpr int WarmUps = 3;

void addBlurs(CScreen *screen)
{
    for (int i = 0; i < 20; ++i) {
        const QRectF r(60 + (i % 5) * 740, 80 + (i / 5) * 500, 400, 300);
        screen->objects << frameObject(new CVectorSizableBlur(r.topLeft(), 1, Qt::gray), r);
    }
}

void BlurRefreshOnRelease(benchmark::State &state)
{
    auto screen = benchCanvas();
    addBlurs(screen.get());
    for (int i = 0; i < WarmUps; ++i)
        sendMouse(screen.get(), QEvent::MouseButtonRelease, QPointF(20, 20));
    for (auto _ : state)
        sendMouse(screen.get(), QEvent::MouseButtonRelease, QPointF(20, 20));
}

// range(0): 0 for an area of 400 x 300, 1 for one over the whole picture.
void BlurRefreshOneArea(benchmark::State &state)
{
    auto screen = benchCanvas();
    const QRectF r =
        state.range(0) ? QRectF(1, 1, BenchWidth, BenchHeight) : QRectF(1700, 900, 400, 300);
    screen->objects << frameObject(new CVectorSizableBlur(r.topLeft(), 1, Qt::gray), r);
    for (int i = 0; i < WarmUps; ++i)
        sendMouse(screen.get(), QEvent::MouseButtonRelease, QPointF(20, 20));
    for (auto _ : state)
        sendMouse(screen.get(), QEvent::MouseButtonRelease, QPointF(20, 20));
}

void BlurRefreshStraightforward(benchmark::State &state)
{
    auto screen = benchCanvas();
    addBlurs(screen.get());
    for (int i = 0; i < WarmUps; ++i)
        straightforward::updateBlurs(screen.get());
    for (auto _ : state)
        straightforward::updateBlurs(screen.get());
}

const bool registered = [] {
    addBenchmark(benchmark::RegisterBenchmark("blur_refresh/mouse_release", BlurRefreshOnRelease)
                     ->Iterations(10)
                     ->Unit(benchmark::kMillisecond));
    addBenchmark(benchmark::RegisterBenchmark("blur_refresh/one_area", BlurRefreshOneArea)
                     ->Arg(0)
                     ->Arg(1)
                     ->Iterations(5)
                     ->Unit(benchmark::kMillisecond));
    addBenchmark(
        benchmark::RegisterBenchmark("blur_refresh/straightforward", BlurRefreshStraightforward)
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond));
    addRow(BenchRow("3. blur refresh, 20 areas 400x300 (ref: straightforward)",
                    "blur_refresh/mouse", "blur_refresh/straightforward", 0.25));
    addRow(BenchRow("3. blur refresh, one area 400x300 (budget)", "blur_refresh/one_area/0", "",
                    1.0, "ms", 16));
    return true;
}();

} // namespace

// The blur refresh after a mouse release: 20 areas of 400 x 300 on 4K,
// against the plain refresh (full copy, every object drawn, each patch
// blurred by a graphics scene five times) on the same canvas.

#include "benchcanvas.h"
#include "benchcase.h"
#include "cvectorsizableblur.h"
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
    addBenchmark(
        benchmark::RegisterBenchmark("blur_refresh/straightforward", BlurRefreshStraightforward)
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond));
    addRow(BenchRow("3. blur refresh, 20 areas 400x300 (ref: straightforward)",
                    "blur_refresh/mouse", "blur_refresh/straightforward", 0.25));
    return true;
}();

} // namespace

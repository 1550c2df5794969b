// The blur refresh after a mouse release: 20 areas of 400 x 300 on 4K.

#include "benchcanvas.h"
#include "benchcase.h"
#include "cvectorsizableblur.h"

namespace {

void addBlurs(CScreen *screen)
{
    for (int i = 0; i < 20; ++i) {
        const QRectF r(60 + (i % 5) * 740, 80 + (i / 5) * 500, 400, 300);
        screen->objects << frameObject(new CVectorSizableBlur(r.topLeft(), 1, Qt::gray), r);
    }
}

void UpdateBlurs(benchmark::State &state)
{
    auto screen = benchCanvas();
    addBlurs(screen.get());
    for (auto _ : state)
        screen->UpdateBlurs();
}

const bool registered = [] {
    addBenchmark(benchmark::RegisterBenchmark("update_blurs/20_areas", UpdateBlurs)
                     ->Iterations(5)
                     ->Unit(benchmark::kMillisecond));
    return true;
}();

} // namespace

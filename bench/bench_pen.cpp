// One mouse move of a stroke being drawn, early and late in the stroke.

#include "benchcanvas.h"
#include "benchcase.h"
#include "objects/cvectorpen.h"

#include <chrono>

namespace {

// The stroke already has `points` points; each timed move is sent to the
// canvas as the window system would.
void PenMove(benchmark::State &state)
{
    const int points = int(state.range(0));
    constexpr int Moves = 20;
    auto screen = benchCanvas();
    screen->ApplyTool(dtPen);
    const QPolygonF drawn = benchStroke(points + Moves, QPointF(100, 1000));
    for (auto _ : state) {
        sendMouse(screen.get(), QEvent::MouseButtonPress, drawn.first());
        auto *pen = static_cast<CVectorPen *>(screen->objects.last());
        pen->points = drawn.mid(0, points - 1);
        // The move that brings the stroke to `points` also builds its hit path.
        sendMouse(screen.get(), QEvent::MouseMove, drawn.at(points - 1));
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < Moves; ++i)
            sendMouse(screen.get(), QEvent::MouseMove, drawn.at(points + i));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count() / Moves);
        delete screen->objects.takeLast();
    }
}

const bool registered = [] {
    addBenchmark(benchmark::RegisterBenchmark("pen_move", PenMove)
                     ->Arg(100)
                     ->Arg(20000)
                     ->Iterations(300)
                     ->UseManualTime()
                     ->Unit(benchmark::kMicrosecond));
    addRow(BenchRow("4. pen move at point 20000 (ref: at 100)", "pen_move/20000/", "pen_move/100/",
                    2.0, "us"));
    return true;
}();

} // namespace

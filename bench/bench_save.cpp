// Saving the composed 4K picture as PNG, against Qt's own writer.

#include "benchcanvas.h"
#include "benchcase.h"

#include <QFileInfo>

namespace {

void SavePngCanvas(benchmark::State &state)
{
    auto screen = benchCanvas();
    const QString name = benchOutputDir().filePath(QStringLiteral("canvas.png"));
    for (auto _ : state)
        if (!screen->SaveToFile(name))
            state.SkipWithError("save failed");
    state.counters["MB"] = double(QFileInfo(name).size()) / 1e6;
}

void SavePngQt(benchmark::State &state)
{
    auto screen = benchCanvas();
    const QImage composed = screen->picture.toImage();
    const QString name = benchOutputDir().filePath(QStringLiteral("qt.png"));
    for (auto _ : state)
        if (!composed.save(name, "PNG"))
            state.SkipWithError("save failed");
    state.counters["MB"] = double(QFileInfo(name).size()) / 1e6;
}

const bool registered = [] {
    addBenchmark(benchmark::RegisterBenchmark("save_png/CScreen::SaveToFile", SavePngCanvas)
                     ->Iterations(10)
                     ->Unit(benchmark::kMillisecond));
    addBenchmark(benchmark::RegisterBenchmark("save_png/QImage::save", SavePngQt)
                     ->Iterations(5)
                     ->Unit(benchmark::kMillisecond));
    addRow(BenchRow("1. save 4K PNG: time (ref: QImage::save)", "save_png/CScreen",
                    "save_png/QImage", 0.35));
    addRow(BenchRow("1. save 4K PNG: size (ref: QImage::save)", "save_png/CScreen",
                    "save_png/QImage", 1.3, "MB", 0, "MB"));
    return true;
}();

} // namespace

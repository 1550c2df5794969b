// Saving the composed 4K picture as PNG, against Qt's own writer.

#include "benchcanvas.h"
#include "benchcase.h"
#include "files/cpngwriter.h"
#include "objects/cvectorsimplesizablearrow.h"
#include "objects/cvectorsizablerectangle.h"
#include "objects/cvectortext.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const QString qualityKey = QStringLiteral("OutputPixmapQuality");

void saveCanvas(benchmark::State &state, CScreen *screen, const QString &file)
{
    const QString name = benchOutputDir().filePath(file);
    for (auto _ : state)
        if (!screen->SaveToFile(name))
            state.SkipWithError("save failed");
    state.counters["MB"] = double(QFileInfo(name).size()) / 1e6;
}

void saveQt(benchmark::State &state, int quality, const QString &file)
{
    auto screen = benchCanvas();
    const QImage composed = screen->picture.toImage();
    const QString name = benchOutputDir().filePath(file);
    for (auto _ : state)
        if (!composed.save(name, "PNG", quality))
            state.SkipWithError("save failed");
    state.counters["MB"] = double(QFileInfo(name).size()) / 1e6;
}

// The quality left unset: the settings' default, 90.
void SavePngCanvas(benchmark::State &state)
{
    saveCanvas(state, benchCanvas().get(), QStringLiteral("canvas.png"));
}

// The picture with marks on it, composed before every save.
void SavePngAnnotated(benchmark::State &state)
{
    auto screen = benchCanvas();
    for (int i = 0; i < 10; ++i) {
        const QRectF r(200 + i * 340, 300 + (i % 3) * 500, 260, 180);
        screen->objects << frameObject(new CVectorSizableRectangle(r.topLeft(), 6, Qt::red), r);
        auto *arrow = new CVectorSimpleSizableArrow(r.bottomRight(), 6, Qt::blue, daNone, 0);
        arrow->endPoint = r.bottomRight() + QPointF(120, 160);
        screen->objects << idleObject(arrow);
    }
    screen->objects << idleObject(new CVectorText(QFont(QStringLiteral("DejaVu Sans"), 30),
                                                  QPointF(300, 1900), QStringLiteral("Look here"),
                                                  6, Qt::red));
    saveCanvas(state, screen.get(), QStringLiteral("annotated.png"));
}

// The settings dialog's default: Qt's writer stores the picture raw there.
void SavePngQuality90(benchmark::State &state)
{
    auto screen = benchCanvas();
    screen->settings->setValue(qualityKey, 90);
    saveCanvas(state, screen.get(), QStringLiteral("canvas90.png"));
    screen->settings->remove(qualityKey);
}

// What a machine with one core gets.
void SavePngOneThread(benchmark::State &state)
{
    CPngWriter::setThreadLimit(1);
    saveCanvas(state, benchCanvas().get(), QStringLiteral("canvas1.png"));
    CPngWriter::setThreadLimit(0);
}

// Quality 80, where both writers deflate at zlib's level 1: the same
// setting for both, on all cores and on one.
void SavePngQuality80(benchmark::State &state)
{
    auto screen = benchCanvas();
    screen->settings->setValue(qualityKey, 80);
    saveCanvas(state, screen.get(), QStringLiteral("canvas80.png"));
    screen->settings->remove(qualityKey);
}

void SavePngQuality80OneThread(benchmark::State &state)
{
    CPngWriter::setThreadLimit(1);
    SavePngQuality80(state);
    CPngWriter::setThreadLimit(0);
}

void SavePngQt80(benchmark::State &state)
{
    saveQt(state, 80, QStringLiteral("qt80.png"));
}

void SavePngQt(benchmark::State &state)
{
    saveQt(state, -1, QStringLiteral("qt.png"));
}

void SavePngQt90(benchmark::State &state)
{
    saveQt(state, 90, QStringLiteral("qt90.png"));
}

benchmark::internal::Benchmark *inMilliseconds(benchmark::internal::Benchmark *b, int iterations)
{
    return addBenchmark(b->Iterations(iterations)->Unit(benchmark::kMillisecond));
}

const bool registered = [] {
    inMilliseconds(benchmark::RegisterBenchmark("save_png/CScreen::SaveToFile", SavePngCanvas), 10);
    inMilliseconds(
        benchmark::RegisterBenchmark("save_png/annotated/CScreen::SaveToFile", SavePngAnnotated),
        10);
    inMilliseconds(
        benchmark::RegisterBenchmark("save_png/one_thread/CScreen::SaveToFile", SavePngOneThread),
        5);
    inMilliseconds(
        benchmark::RegisterBenchmark("save_png/quality_90/CScreen::SaveToFile", SavePngQuality90),
        5);
    inMilliseconds(
        benchmark::RegisterBenchmark("save_png/quality_80/CScreen::SaveToFile", SavePngQuality80),
        10);
    inMilliseconds(
        benchmark::RegisterBenchmark("save_png/quality_80/one_thread/CScreen::SaveToFile",
                                     SavePngQuality80OneThread),
        5);
    inMilliseconds(benchmark::RegisterBenchmark("save_png/quality_80/QImage::save", SavePngQt80),
                   5);
    inMilliseconds(benchmark::RegisterBenchmark("save_png/QImage::save", SavePngQt), 5);
    inMilliseconds(benchmark::RegisterBenchmark("save_png/quality_90/QImage::save", SavePngQt90),
                   3);
    addRow(BenchRow("1. save 4K PNG: time (ref: QImage::save)", "save_png/CScreen",
                    "save_png/QImage", 0.35));
    addRow(BenchRow("1. save 4K PNG: size (ref: QImage::save)", "save_png/CScreen",
                    "save_png/QImage", 1.3, "MB", 0, "MB"));
    addRow(BenchRow("1. save, 21 objects on it: time (ref: Qt)", "save_png/annotated/",
                    "save_png/QImage", 0.35));
    addRow(BenchRow("1. save on one core: time (ref: Qt)", "save_png/one_thread/",
                    "save_png/QImage", 0.35));
    addRow(BenchRow("1. save at quality 80: time (ref: Qt at 80)", "save_png/quality_80/CScreen",
                    "save_png/quality_80/QImage", 0.35));
    addRow(BenchRow("1. save at 80 on one core: time (ref: Qt at 80)",
                    "save_png/quality_80/one_thread/", "save_png/quality_80/QImage", 0.6));
    addRow(BenchRow("1. save at quality 80: size (ref: Qt at 80)", "save_png/quality_80/CScreen",
                    "save_png/quality_80/QImage", 1.3, "MB", 0, "MB"));
    addRow(BenchRow("1. save at quality 90: size (ref: Qt)", "save_png/quality_90/CScreen",
                    "save_png/QImage", 1.3, "MB", 0, "MB"));
    addRow(BenchRow("1. save at quality 90: size (ref: Qt at 90)", "save_png/quality_90/CScreen",
                    "save_png/quality_90/QImage", 0.5, "MB", 0, "MB"));
    return true;
}();

} // namespace

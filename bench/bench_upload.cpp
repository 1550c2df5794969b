// Uploading a 4K capture as PNG to the local image host, from the call to
// the link report, against encoding the same picture alone.

#include "benchcanvas.h"
#include "benchcase.h"
#include "cpngwriter.h"
#include "cuploader.h"

#include <csignal>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>
#include <sys/prctl.h>

namespace {

constexpr int UploadQuality = 80; // the uploader's own default

QString hostProgram()
{
    QString build = qEnvironmentVariable("QUORVANE_BUILD_DIR");
    if (build.isEmpty())
        build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    return QDir(build).absoluteFilePath(QStringLiteral("tools/imagehost/quorvane-imagehost"));
}

// The project's image host on a free loopback port, for one benchmark run.
class ImageHost
{
public:
    ImageHost()
    {
        const QString program = hostProgram();
        if (!QFileInfo(program).isExecutable()) {
            error = "no image host at " + program.toStdString();
            return;
        }
        // A crashed benchmark must not leave its host running.
        process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        process.start(program,
                      {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                       benchOutputDir().filePath(QStringLiteral("imagehost"))});
        while (process.waitForStarted(10000) && !process.canReadLine())
            if (!process.waitForReadyRead(10000))
                break;
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("^Listening on http://(127\\.0\\.0\\.1:\\d+)$"))
                .match(QString::fromLatin1(process.readLine()).trimmed());
        if (!match.hasMatch()) {
            error = "the image host did not start: " + process.readAllStandardError().toStdString();
            return;
        }
        qputenv("QUORVANE_UPLOAD_HOST", match.captured(1).toLatin1());
    }
    ~ImageHost()
    {
        qunsetenv("QUORVANE_UPLOAD_HOST");
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
    }

    std::string error;

private:
    QProcess process;
};

void UploadPng(benchmark::State &state)
{
    ImageHost host;
    if (!host.error.empty()) {
        state.SkipWithError(host.error.c_str());
        return;
    }
    {
        QSettings settings(QStringLiteral("Olvenmark Works"), QStringLiteral("Quorvane"));
        settings.setValue(QStringLiteral("OutputPixmapFormat"), QStringLiteral("png"));
        settings.setValue(QStringLiteral("OutputPixmapQuality"), UploadQuality);
    }
    const QPixmap &capture = benchDesktop();
    CUploader uploader(nullptr);
    QString report;
    QEventLoop loop;
    QObject::connect(&uploader, &CUploader::LinkReceived, &loop, [&](const QString &text) {
        report = text;
        loop.quit();
    });
    QTimer stall;
    stall.setSingleShot(true);
    QObject::connect(&stall, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto upload = [&] {
        report.clear();
        stall.start(30000);
        uploader.StartUpload(capture);
        loop.exec();
        return report.contains(QLatin1String("http://127.0.0.1:"));
    };
    // The host's first request after its start (and the client's first
    // encoding) fault in their memory; that is start-up, not upload cost.
    if (!upload()) {
        state.SkipWithError(("no link: " + report).toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        if (!upload()) {
            state.SkipWithError(("no link: " + report).toStdString().c_str());
            break;
        }
    }
    QSettings(QStringLiteral("Olvenmark Works"), QStringLiteral("Quorvane")).clear();
}

void EncodePng(benchmark::State &state)
{
    const QImage capture = benchDesktop().toImage();
    qsizetype size = CPngWriter::encode(capture, UploadQuality).size(); // as the upload's warm-up
    for (auto _ : state)
        size = CPngWriter::encode(capture, UploadQuality).size();
    state.counters["MB"] = double(size) / 1e6;
}

const bool registered = [] {
    addBenchmark(benchmark::RegisterBenchmark("upload_png/CUploader::StartUpload", UploadPng)
                     ->Iterations(10)
                     ->Unit(benchmark::kMillisecond));
    addBenchmark(benchmark::RegisterBenchmark("upload_png/CPngWriter::encode", EncodePng)
                     ->Iterations(10)
                     ->Unit(benchmark::kMillisecond));
    addRow(BenchRow("7. upload 4K PNG to the host (ref: encode alone)", "upload_png/CUploader",
                    "upload_png/CPngWriter", 1.3));
    return true;
}();

} // namespace

// Uploading a 4K capture as PNG, from the call to the link report: to a
// loopback peer that answers at once, against encoding the picture and
// posting the same bytes with the network client alone to that peer; and, for
// information, to the stand-in image host, which checks every upload it
// takes, against the encoding alone.

#include "benchcanvas.h"
#include "benchcase.h"
#include "files/cpngwriter.h"
#include "upload/cuploader.h"

#include <chrono>
#include <csignal>
#include <memory>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <string>
#include <sys/prctl.h>
#include <vector>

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

// Takes each request whole and answers it at once with five fixed fields,
// on a thread of its own so that it reads while the client writes, as a
// host would.
class LoopbackPeer
{
public:
    LoopbackPeer()
    {
        server.moveToThread(&thread);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection())
                take(socket);
        });
        thread.start();
        QMetaObject::invokeMethod(
            &server, [this] { server.listen(QHostAddress::LocalHost); },
            Qt::BlockingQueuedConnection);
        address = QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
        answer = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n"
                 "Content-Length: ";
        const QByteArray fields = "http://" + address.toLatin1() +
                                  "/v/abc\\rforum\\rblog\\rshort\\rhttp://" + address.toLatin1() +
                                  "/f.png";
        answer += QByteArray::number(fields.size()) + "\r\n\r\n" + fields;
    }
    ~LoopbackPeer()
    {
        QThread *home = QThread::currentThread();
        QMetaObject::invokeMethod(
            &server,
            [this, home] {
                server.close();
                qDeleteAll(server.findChildren<QTcpSocket *>());
                server.moveToThread(home);
            },
            Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }

    QString address;

private:
    void take(QTcpSocket *socket)
    {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto head = std::make_shared<QByteArray>();
        auto left = std::make_shared<qint64>(-1);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [=] {
            while (socket->bytesAvailable() > 0) {
                if (*left < 0) {
                    *head += socket->readAll();
                    const qsizetype end = head->indexOf("\r\n\r\n");
                    if (end < 0)
                        continue;
                    const QRegularExpressionMatch length =
                        QRegularExpression(QStringLiteral("(?i)\r\ncontent-length: *(\\d+)"))
                            .match(QString::fromLatin1(head->left(end)));
                    *left = length.captured(1).toLongLong() - (head->size() - end - 4);
                } else {
                    *left -= socket->skip(socket->bytesAvailable());
                }
            }
            if (*left == 0) {
                *left = -2;
                socket->write(answer);
                socket->disconnectFromHost();
            }
        });
    }

    QThread thread;
    QTcpServer server;
    QByteArray answer;
};

void usePng()
{
    QSettings settings(QStringLiteral("Olvenmark Works"), QStringLiteral("Quorvane"));
    settings.setValue(QStringLiteral("OutputPixmapFormat"), QStringLiteral("png"));
    settings.setValue(QStringLiteral("OutputPixmapQuality"), UploadQuality);
}

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The uploader of one editor, uploading the desktop picture to the host that
// QUORVANE_UPLOAD_HOST names when it is made.
class Uploads
{
public:
    Uploads()
    {
        usePng();
        QObject::connect(&uploader, &CUploader::LinkReceived, &loop, [this](const QString &text) {
            reported = Clock::now();
            report = text;
            loop.quit();
        });
        stall.setSingleShot(true);
        QObject::connect(&stall, &QTimer::timeout, &loop, &QEventLoop::quit);
    }
    ~Uploads() { QSettings(QStringLiteral("Olvenmark Works"), QStringLiteral("Quorvane")).clear(); }

    // StartUpload to LinkReceived in ms, or a negative time without a link.
    double upload()
    {
        report.clear();
        stall.start(30000);
        const Clock::time_point start = Clock::now();
        uploader.StartUpload(benchDesktop());
        loop.exec();
        if (!report.contains(QLatin1String("http://127.0.0.1:")))
            return -1;
        return std::chrono::duration<double, std::milli>(reported - start).count();
    }

    QString report;

private:
    CUploader uploader{nullptr};
    QEventLoop loop;
    QTimer stall;
    Clock::time_point reported;
};

// What the uploader is held against: the same encoding, then the request it
// sends (the same header fields and body bytes) posted by the network client
// alone, its answer read.
class PlainPost
{
public:
    explicit PlainPost(const QString &address)
    {
        const QByteArray boundary = "0123456780";
        const QByteArray head =
            "--" + boundary + "\r\nContent-Disposition: form-data;name=\"pk\"\r\n\r\n" +
            QByteArray(32, '1') + "\r\n--" + boundary +
            "\r\nContent-Disposition: form-data;name=\"uk\"\r\n\r\nundefined\r\n--" + boundary +
            "\r\nContent-Disposition: form-data; name=\"screenfile\"; filename=\"x1\"\r\n"
            "Content-Type: image/png\r\n\r\n";
        const QByteArray tail = "\r\n--" + boundary + "--";
        body = head + CPngWriter::encode(benchDesktop().toImage(), UploadQuality) + tail;

        request.setUrl(QUrl(QStringLiteral("http://") + address + "/upload_3_0.php"));
        request.setRawHeader("Host", address.toLatin1());
        request.setRawHeader("Cache-Control", "no-cache");
        request.setRawHeader("Accept", "*/*");
        request.setRawHeader("User-Agent", "Quorvane uploader");
        request.setRawHeader("Content-Type", "multipart/form-data; boundary=" + boundary);
        request.setRawHeader("Content-Length", QByteArray::number(body.size()));
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    }

    // Encodes and posts, giving the time of each; false without an answer.
    bool run(double &encodeMs, double &postMs)
    {
        Clock::time_point start = Clock::now();
        const QByteArray image = CPngWriter::encode(benchDesktop().toImage(), UploadQuality);
        encodeMs = msSince(start);
        benchmark::DoNotOptimize(image.size());

        start = Clock::now();
        QNetworkReply *reply = network.post(request, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        answer = reply->readAll();
        delete reply;
        postMs = msSince(start);
        return answer.startsWith("http://127.0.0.1:");
    }

    QByteArray answer;

private:
    QByteArray body;
    QNetworkRequest request;
    QNetworkAccessManager network;
};

// One round against a loopback peer: uploads, and the plain encoding and
// post they are held against, taken in turns so that both meet the same load
// on the machine.
struct PeerRound
{
    std::vector<double> uploadMs, encodeMs, postMs;
    std::string error;

    void run(int count)
    {
        LoopbackPeer peer;
        qputenv("QUORVANE_UPLOAD_HOST", peer.address.toLatin1());
        Uploads uploads;
        PlainPost plain(peer.address);
        qunsetenv("QUORVANE_UPLOAD_HOST");
        double encode = 0, post = 0;
        // Pass -1 only warms up: first encodings and connections fault in
        // their memory, which is start-up, not upload cost.
        for (int i = -1; i < count && error.empty(); ++i) {
            const bool uploadFirst = i % 2 != 0;
            double upload = uploadFirst ? uploads.upload() : 0;
            const bool posted = plain.run(encode, post);
            if (!uploadFirst)
                upload = uploads.upload();
            if (upload < 0 || !posted) {
                error = ("no link: " + uploads.report + plain.answer).toStdString();
            } else if (i >= 0) {
                uploadMs.push_back(upload);
                encodeMs.push_back(encode);
                postMs.push_back(post);
            }
        }
    }
};

// The round of the last UploadPng, which EncodeAndPostPng reports the other
// half of.
PeerRound &lastRound()
{
    static PeerRound round;
    return round;
}

void UploadPng(benchmark::State &state)
{
    PeerRound &round = lastRound();
    round = PeerRound();
    round.run(int(state.max_iterations));
    std::size_t i = 0;
    for (auto _ : state) {
        if (!round.error.empty() || i >= round.uploadMs.size()) {
            state.SkipWithError(round.error.c_str());
            break;
        }
        state.SetIterationTime(round.uploadMs[i++] / 1e3);
    }
}

void EncodeAndPostPng(benchmark::State &state)
{
    PeerRound &round = lastRound();
    // Run alone (a filter), it makes a round of its own.
    if (round.encodeMs.size() != std::size_t(state.max_iterations)) {
        round = PeerRound();
        round.run(int(state.max_iterations));
    }
    std::size_t i = 0;
    double encodeSum = 0, postSum = 0;
    for (auto _ : state) {
        if (!round.error.empty() || i >= round.encodeMs.size()) {
            state.SkipWithError(round.error.c_str());
            break;
        }
        encodeSum += round.encodeMs[i];
        postSum += round.postMs[i];
        state.SetIterationTime((round.encodeMs[i] + round.postMs[i]) / 1e3);
        ++i;
    }
    state.counters["encode_ms"] = benchmark::Counter(encodeSum, benchmark::Counter::kAvgIterations);
    state.counters["post_ms"] = benchmark::Counter(postSum, benchmark::Counter::kAvgIterations);
    round = PeerRound();
}

// The stand-in host, which decodes and checks every upload it takes.
void UploadPngToHost(benchmark::State &state)
{
    ImageHost host;
    if (!host.error.empty()) {
        state.SkipWithError(host.error.c_str());
        return;
    }
    Uploads uploads;
    if (uploads.upload() < 0) {
        state.SkipWithError(("no link: " + uploads.report).toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        const double ms = uploads.upload();
        if (ms < 0) {
            state.SkipWithError(("no link: " + uploads.report).toStdString().c_str());
            break;
        }
        state.SetIterationTime(ms / 1e3);
    }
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
                     ->Iterations(20)
                     ->UseManualTime()
                     ->Unit(benchmark::kMillisecond));
    addBenchmark(benchmark::RegisterBenchmark("upload_png/encode+post", EncodeAndPostPng)
                     ->Iterations(20)
                     ->UseManualTime()
                     ->Unit(benchmark::kMillisecond));
    addBenchmark(
        benchmark::RegisterBenchmark("upload_png_host/CUploader::StartUpload", UploadPngToHost)
            ->Iterations(10)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond));
    addBenchmark(benchmark::RegisterBenchmark("upload_png_host/CPngWriter::encode", EncodePng)
                     ->Iterations(10)
                     ->Unit(benchmark::kMillisecond));
    addRow(BenchRow("7. upload 4K PNG to a peer (ref: encode + post alone)", "upload_png/CUploader",
                    "upload_png/encode+post", 1.3));
    // Information, no target: the stand-in host decodes and checks every
    // upload before it answers.
    addRow(BenchRow("7. upload 4K PNG to the stand-in host (ref: encode alone)",
                    "upload_png_host/CUploader", "upload_png_host/CPngWriter", 0));
    return true;
}();

} // namespace

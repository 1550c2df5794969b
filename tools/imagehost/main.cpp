#include "boundedtcpserver.h"
#include "imagehost.h"

#include <cstdio>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QStandardPaths>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/resource.h>

int main(int argc, char *argv[])
{
#ifdef __GLIBC__
    // Every upload needs some 100 MB for a moment (the request, the rows,
    // the pixels). Kept in the heap for the next upload instead of being
    // handed back and faulted in again, which costs more than decoding.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
#endif
    // Every connection holds a descriptor: take all the system allows, not
    // the customary 1,024 of an interactive shell.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    // Image decoding and scaling need the GUI library but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvane-imagehost"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Stand-in image host for Quorvane uploads, on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(
        QStringLiteral("port"),
        QStringLiteral("Port to listen on (0 picks a free one; default %1).")
            .arg(ImageHost::defaultPort),
        QStringLiteral("N"), QString::number(ImageHost::defaultPort));
    const QCommandLineOption dataOption(
        QStringLiteral("data"), QStringLiteral("Folder for the uploaded images."),
        QStringLiteral("DIR"),
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    const QCommandLineOption idleOption(
        QStringLiteral("idle-timeout"),
        QStringLiteral("Seconds a connection may stay silent before it is closed (default %1).")
            .arg(BoundedTcpServer::defaultIdleMs / 1000),
        QStringLiteral("SECONDS"), QString::number(BoundedTcpServer::defaultIdleMs / 1000));
    const QCommandLineOption requestOption(
        QStringLiteral("request-timeout"),
        QStringLiteral("Seconds a request may take to arrive whole, however steadily its bytes "
                       "come (default %1).")
            .arg(BoundedTcpServer::defaultRequestMs / 1000),
        QStringLiteral("SECONDS"), QString::number(BoundedTcpServer::defaultRequestMs / 1000));
    parser.addOption(portOption);
    parser.addOption(dataOption);
    parser.addOption(idleOption);
    parser.addOption(requestOption);
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "quorvane-imagehost: bad port %s\n",
                     qPrintable(parser.value(portOption)));
        return 2;
    }

    const auto seconds = [&](const QCommandLineOption &option, const char *what) {
        const double value = parser.value(option).toDouble(&ok);
        if (!ok || value <= 0 || value > 86400) {
            std::fprintf(stderr, "quorvane-imagehost: bad %s %s\n", what,
                         qPrintable(parser.value(option)));
            return -1;
        }
        return int(value * 1000);
    };
    const int idleMs = seconds(idleOption, "idle time-out");
    const int requestMs = seconds(requestOption, "request time-out");
    if (idleMs < 0 || requestMs < 0)
        return 2;

    ImageHost host(parser.value(dataOption));
    host.SetIdleTimeout(idleMs);
    host.SetRequestTimeout(requestMs);
    if (!host.Listen(quint16(port))) {
        std::fprintf(stderr, "quorvane-imagehost: %s\n", qPrintable(host.ErrorText()));
        return 1;
    }
    std::printf("Listening on %s\n", qPrintable(host.BaseUrl()));
    std::fflush(stdout);
    return app.exec();
}

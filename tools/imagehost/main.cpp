#include "imagehost.h"

#include <cstdio>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QStandardPaths>

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char *argv[])
{
#ifdef __GLIBC__
    // Every upload needs some 100 MB for a moment (the request, the rows,
    // the pixels). Kept in the heap for the next upload instead of being
    // handed back and faulted in again, which costs more than decoding.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
#endif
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
    parser.addOption(portOption);
    parser.addOption(dataOption);
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "quorvane-imagehost: bad port %s\n",
                     qPrintable(parser.value(portOption)));
        return 2;
    }

    ImageHost host(parser.value(dataOption));
    if (!host.Listen(quint16(port))) {
        std::fprintf(stderr, "quorvane-imagehost: %s\n", qPrintable(host.ErrorText()));
        return 1;
    }
    std::printf("Listening on %s\n", qPrintable(host.BaseUrl()));
    std::fflush(stdout);
    return app.exec();
}

#include "ccommandlineoptions.h"
#include "csingleinstance.h"
#include "systemtray.h"
#include "ui/csharediconstyle.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPixmapCache>
#include <QProcessEnvironment>
#include <QSystemTrayIcon>
#include <QTranslator>

#include <cstdio>
#include <memory>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <vector>
#include <xcb/xcb.h>

namespace {

const int pixmapCacheKb = 2048;

// glibc raises its thresholds to the size of the largest block freed: after
// one capture's picture it keeps up to twice that in the heap instead of
// giving it back, and a resident program's memory crept up with every capture.
// Fixed at glibc's own starting values, pictures go back to the system as
// they are freed.
void keepAllocatorThresholds()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
}

bool xServerAnswers(const QString &display)
{
    xcb_connection_t *connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    const bool answers = !xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return answers;
}

} // namespace

int main(int argc, char *argv[])
{
    keepAllocatorThresholds();
    Q_INIT_RESOURCE(quorvane);

    QStringList rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    // Declared first so the marker is released last, when main returns.
    std::unique_ptr<CSingleInstance> instance;
    if (!CSingleInstance::skipsInstanceTest(argc, argv)) {
        instance = std::make_unique<CSingleInstance>(
            CCommandLineOptions::displaySession(rawArguments, environment));
        switch (instance->acquire()) {
        case CSingleInstance::Outcome::Acquired:
            break;
        case CSingleInstance::Outcome::Running:
            return 0;
        case CSingleInstance::Outcome::Failed:
            std::fprintf(
                stderr,
                "quorvane: the single-instance marker can be neither opened nor locked: %s\n",
                qPrintable(instance->errorString()));
            return 1;
        }
    }

    // Qt's own ways of naming a display count as much as the environment's.
    if (!CCommandLineOptions::namesDisplay(rawArguments, environment)) {
        std::fprintf(stderr, "quorvane: no display found (set DISPLAY); the tray program needs a "
                             "desktop session.\n");
        return 1;
    }
    // The toolkit would abort on a display that does not answer.
    const QString xDisplay = CCommandLineOptions::xDisplay(rawArguments, environment);
    if (CCommandLineOptions::startsOnXOnly(rawArguments, environment) &&
        !xServerAnswers(xDisplay)) {
        std::fprintf(stderr,
                     "quorvane: the X display %s does not answer; the tray program needs a "
                     "desktop session.\n",
                     qPrintable(xDisplay));
        return 1;
    }

    // Under Wayland the screen cannot be grabbed and there is no tray to dock
    // in; through XWayland both work.
    std::vector<char *> arguments(argv, argv + argc);
    char platformOption[] = "-platform";
    char xcbPlatform[] = "xcb";
    if (CCommandLineOptions::wantsXcbOnWayland(rawArguments, environment) &&
        xServerAnswers(xDisplay)) {
        arguments.insert(arguments.begin() + 1, {platformOption, xcbPlatform});
        argc = int(arguments.size());
    }
    arguments.push_back(nullptr);
    argv = arguments.data();

    auto app = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // Pixmaps made afresh for the same small pictures stay in this cache up to
    // its limit, and a resident program grew by them with every capture; what
    // the program draws again fits in far less than Qt's 10 MB.
    QPixmapCache::setCacheLimit(pixmapCacheKb);
    QApplication::setStyle(new CSharedIconStyle);
    QCoreApplication::setAttribute(Qt::AA_NativeWindows, true);

    auto qtTranslator = std::make_unique<QTranslator>();
    if (qtTranslator->load(QStringLiteral("qt_") + QLocale::system().name(),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTranslator.get());
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QStringLiteral(":/translations/lng/quorvane_") + QLocale::system().name()))
        QCoreApplication::installTranslator(translator.get());

    int result = 1;
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        auto tray = std::make_unique<SystemTray>();
        tray->setVisible(false);

        CCommandLineOptions options;
        const QStringList arguments = QCoreApplication::arguments();
        for (int i = 1; i < arguments.size(); ++i)
            options.ParseArgument(arguments.at(i).toLocal8Bit().constData());
        if (options.capture) {
            if (options.delay)
                tray->DelayScreenshot();
            else
                tray->scheduleCapture();
        }
        result = QApplication::exec();
    } else {
        QMessageBox::critical(nullptr, QObject::tr("quorvane"),
                              QObject::tr("I can not detect any system tray on this system."),
                              QMessageBox::Ok, QMessageBox::NoButton);
    }

    translator.reset();
    qtTranslator.reset();
    app.reset();
    return result;
}

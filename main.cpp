#include "ccommandlineoptions.h"
#include "csingleinstance.h"
#include "systemtray.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QTranslator>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    Q_INIT_RESOURCE(quorvane);

    // Declared first so the segment is released last, when main returns.
    std::unique_ptr<CSingleInstance> instance;
    if (!CSingleInstance::skipsInstanceTest(argc, argv)) {
        instance = std::make_unique<CSingleInstance>();
        if (!instance->acquire())
            return 0;
    }

    if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY") &&
        !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "quorvane: no display found (set DISPLAY); the tray program needs a "
                             "desktop session.\n");
        return 1;
    }

    auto app = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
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

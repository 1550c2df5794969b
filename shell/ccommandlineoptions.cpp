#include "ccommandlineoptions.h"

#include <QProcessEnvironment>
#include <QRegularExpression>

#include <cstring>

void CCommandLineOptions::ParseArgument(const char *argument)
{
    if (!argument)
        return;
    if (std::strcmp(argument, "-c") == 0 || std::strcmp(argument, "-capture") == 0)
        capture = true;
    else if (std::strcmp(argument, "-delay") == 0 || std::strcmp(argument, "-d") == 0)
        delay = true;
}

QString CCommandLineOptions::qtOption(const QStringList &arguments, const QString &name)
{
    // As the toolkit reads them: a second leading dash is allowed, and the
    // value is the next argument.
    const QString single = QLatin1Char('-') + name;
    const QString twice = QStringLiteral("--") + name;
    for (int i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == single || arguments.at(i) == twice)
            return arguments.at(i + 1);
    }
    return QString();
}

bool CCommandLineOptions::choosesPlatform(const QStringList &arguments,
                                          const QProcessEnvironment &env)
{
    return !env.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty() ||
           !qtOption(arguments, QStringLiteral("platform")).isEmpty();
}

bool CCommandLineOptions::namesDisplay(const QStringList &arguments, const QProcessEnvironment &env)
{
    return !env.value(QStringLiteral("DISPLAY")).isEmpty() ||
           !env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ||
           choosesPlatform(arguments, env) ||
           !qtOption(arguments, QStringLiteral("display")).isEmpty();
}

namespace {
bool waylandSession(const QProcessEnvironment &env)
{
    return !env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ||
           env.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1String("wayland");
}
} // namespace

bool CCommandLineOptions::wantsXcbOnWayland(const QStringList &arguments,
                                            const QProcessEnvironment &env)
{
    if (choosesPlatform(arguments, env) || xDisplay(arguments, env).isEmpty())
        return false;
    return waylandSession(env);
}

bool CCommandLineOptions::startsOnXOnly(const QStringList &arguments,
                                        const QProcessEnvironment &env)
{
    return !choosesPlatform(arguments, env) && !xDisplay(arguments, env).isEmpty() &&
           !waylandSession(env);
}

QString CCommandLineOptions::xDisplay(const QStringList &arguments, const QProcessEnvironment &env)
{
    const QString given = qtOption(arguments, QStringLiteral("display"));
    return given.isEmpty() ? env.value(QStringLiteral("DISPLAY")) : given;
}

QString CCommandLineOptions::displaySession(const QStringList &arguments,
                                            const QProcessEnvironment &env)
{
    QString display = xDisplay(arguments, env);
    if (display.isEmpty())
        return env.value(QStringLiteral("WAYLAND_DISPLAY"));
    // ":0" and ":0.0" are the same server.
    static const QRegularExpression screen(QStringLiteral("(:\\d+)\\.\\d+$"));
    display.replace(screen, QStringLiteral("\\1"));
    return display;
}

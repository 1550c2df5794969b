#include "desktopsession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

DesktopSession::DesktopSession() = default;

DesktopSession::~DesktopSession()
{
    m_display.reset();
    m_x11.stop();
}

bool DesktopSession::start(const QSize &screen, bool quietReference, bool windowManager)
{
    if (!m_x11.start(screen, true, {}, windowManager)) {
        m_error = m_x11.error();
        return false;
    }
    m_display = std::make_unique<XDisplay>(m_x11.display());
    if (!m_display->isOpen()) {
        m_error = QStringLiteral("cannot connect to ") + m_x11.display();
        return false;
    }
    m_home = QFileInfo(m_x11.configHome()).path();
    QDir().mkpath(m_x11.configHome());
    if (quietReference)
        writeFlameshotConfig();
    return startBus();
}

bool DesktopSession::startBus()
{
    // Its own configuration: no service directories, so nothing is started
    // on demand behind the session's back.
    const QString socket = m_home + QStringLiteral("/bus");
    const QString config = m_home + QStringLiteral("/bus.conf");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                              "Configuration 1.0//EN\"\n"
                              " \"http://www.freedesktop.org/standards/dbus/1.0/"
                              "busconfig.dtd\">\n"
                              "<busconfig><type>session</type><listen>unix:path=%1</listen>"
                              "<auth>EXTERNAL</auth><policy context=\"default\">"
                              "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                              "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                              "</busconfig>\n")
                   .arg(socket)
                   .toUtf8());
    file.close();
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
        m_error = QStringLiteral("dbus-daemon is missing");
        return false;
    }
    m_x11.startProcess(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--nofork"), QStringLiteral("--config-file=") + config},
                       m_x11.environment());
    if (!X11Session::waitFor([&] { return QFileInfo::exists(socket); }, 5000)) {
        m_error = QStringLiteral("the session bus did not start");
        return false;
    }
    m_bus = QStringLiteral("unix:path=") + socket;
    return true;
}

void DesktopSession::writeFlameshotConfig()
{
    // Keys it checks with `flameshot config --check`: no launch message, no
    // help overlay, no notifications, no update check, no side button.
    const QString dir = m_x11.configHome() + QStringLiteral("/flameshot");
    QDir().mkpath(dir);
    QFile file(dir + QStringLiteral("/flameshot.ini"));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write("[General]\n"
               "showStartupLaunchMessage=false\n"
               "showHelp=false\n"
               "showDesktopNotification=false\n"
               "checkForUpdates=false\n"
               "startupLaunch=false\n"
               "showSidePanelButton=false\n"
               "autoCloseIdleDaemon=false\n");
}

QProcessEnvironment DesktopSession::environment() const
{
    QProcessEnvironment env = m_x11.environment();
    env.insert(QStringLiteral("HOME"), m_home);
    if (!m_bus.isEmpty())
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus);
    return env;
}

QProcess *DesktopSession::startQuorvane(const QStringList &arguments, const QVariantMap &settings)
{
    if (!settings.isEmpty())
        m_x11.writeSettings(settings);
    return m_x11.startProcess(quorvaneBinary(), arguments, environment());
}

QProcess *DesktopSession::startFlameshot(const QStringList &arguments)
{
    return m_x11.startProcess(QStringLiteral("flameshot"), arguments, environment());
}

QProcess *DesktopSession::startFloor()
{
    return m_x11.startProcess(QStringLiteral(QUORVANE_FLOOR_PATH), {}, environment());
}

QString DesktopSession::quorvaneBinary()
{
    const QString set = qEnvironmentVariable("QUORVANE_BINARY");
    return set.isEmpty() ? QStringLiteral(QUORVANE_BINARY_PATH) : set;
}

QString DesktopSession::flameshotMissing()
{
    if (QStandardPaths::findExecutable(QStringLiteral("flameshot")).isEmpty())
        return QStringLiteral("flameshot is not installed (scripts/setup installs it)");
    return QString();
}

#ifndef DESKTOPSESSION_H
#define DESKTOPSESSION_H

#include "x11session.h"
#include "xdisplay.h"

#include <memory>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QVariantMap>

class QProcess;

// One fresh desktop for one measurement: a private X server with trayer as
// the tray, a private session bus (the reference program needs one), and a
// home and settings folder of its own. Both programs get the very same
// environment. Everything started here is stopped by PID when it goes.
class DesktopSession
{
public:
    DesktopSession();
    ~DesktopSession();

    // `quietReference` writes the reference program's settings that keep
    // it from showing anything at start.
    // `windowManager` runs openbox on the display.
    bool start(const QSize &screen, bool quietReference = true, bool windowManager = false);
    QString error() const { return m_error; }

    X11Session &x11() { return m_x11; }
    XDisplay &display() { return *m_display; }
    QProcessEnvironment environment() const;

    // The program under test, with settings written before it starts.
    QProcess *startQuorvane(const QStringList &arguments = {}, const QVariantMap &settings = {});
    // The reference program, configured to start without any message.
    QProcess *startFlameshot(const QStringList &arguments = {});
    // The least Qt Widgets tray program, built with the benchmark.
    QProcess *startFloor();

    static QString quorvaneBinary();
    // Why the reference program cannot run here, or empty.
    static QString flameshotMissing();

private:
    bool startBus();
    void writeFlameshotConfig();

    X11Session m_x11;
    std::unique_ptr<XDisplay> m_display;
    QString m_home;
    QString m_bus;
    QString m_error;
};

#endif // DESKTOPSESSION_H

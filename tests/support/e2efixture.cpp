#include "e2efixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

E2EFixture::~E2EFixture()
{
    endSession();
}

bool E2EFixture::haveTools(const QStringList &tools)
{
    for (const QString &tool : tools) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            qWarning() << "missing tool:" << tool;
            return false;
        }
    }
    if (!QFile::exists(qEnvironmentVariable("QUORVANE_BINARY"))) {
        qWarning() << "no program at QUORVANE_BINARY";
        return false;
    }
    return true;
}

bool E2EFixture::startSession(const QVariantMap &settings, const SessionOptions &options)
{
    const QString function = QLatin1String(QTest::currentTestFunction());
    const bool same = session && function == m_function && options.screen == m_options.screen &&
                      options.withTray == m_options.withTray &&
                      options.withWindowManager == m_options.withWindowManager &&
                      options.windowManager == m_options.windowManager &&
                      options.monitors == m_options.monitors;
    if (same) {
        if (!session->stopPrograms()) {
            m_error = QStringLiteral("the last row's windows stayed on the display");
            return false;
        }
    } else {
        endSession();
        session = new X11Session;
        session->setWindowManager(options.windowManager);
        session->setMonitors(options.monitors);
        if (!session->start(options.screen, options.withTray, {}, options.withWindowManager)) {
            m_error = session->error();
            return false;
        }
        m_function = function;
        m_options = options;
    }
    if (!session->clearSettings()) {
        m_error = QStringLiteral("the settings folder could not be emptied");
        return false;
    }
    if (!settings.isEmpty())
        session->writeSettings(settings);
    return true;
}

bool E2EFixture::startSession(const QVariantMap &settings)
{
    return startSession(settings, SessionOptions());
}

QProcess *E2EFixture::startProgram(const QStringList &arguments, const QProcessEnvironment &extra)
{
    return session->startProgram(arguments, extra);
}

bool E2EFixture::waitForTrayIcon(QRect *icon, int timeoutMs)
{
    return X11Session::waitFor([&] { return session->findTrayIcon(icon); }, timeoutMs);
}

void E2EFixture::finishTest()
{
    if (!session)
        return;
    if (!QTest::currentTestFailed()) {
        session->stopPrograms();
        return;
    }
    QString name = QLatin1String(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        name += QLatin1Char('-') + QString::fromLatin1(QTest::currentDataTag());
    name.replace(QRegularExpression(QStringLiteral("\\W")), QStringLiteral("_"));
    qWarning() << "screenshot kept:" << session->keepScreenshot(name);
    endSession();
}

void E2EFixture::endSession()
{
    delete session;
    session = nullptr;
    m_function.clear();
}

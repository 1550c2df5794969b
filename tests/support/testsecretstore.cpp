#include "testsecretstore.h"

#include <csignal>
#include <QProcess>

namespace {

// The attributes under which QtKeychain files the key.
const QStringList attributes{QStringLiteral("server"), QStringLiteral("Quorvane"),
                             QStringLiteral("user"), QStringLiteral("uk")};

} // namespace

bool TestSecretStore::prepare()
{
    if (qgetenv("QUORVANE_SECRET_SERVICE") == "1")
        return true;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quorvane-no-bus");
    return false;
}

QString TestSecretStore::lookup()
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"), QStringList{QStringLiteral("lookup")} + attributes);
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return QString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

void TestSecretStore::clear()
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"), QStringList{QStringLiteral("clear")} + attributes);
    tool.waitForFinished(10000);
}

namespace {

pid_t storeProcess()
{
    // Only the store that with-secret-service.sh started for this test.
    if (qgetenv("QUORVANE_SECRET_SERVICE") != "1")
        return 0;
    bool ok = false;
    const pid_t pid = pid_t(qEnvironmentVariableIntValue("QUORVANE_SECRET_SERVICE_PID", &ok));
    return ok && pid > 0 ? pid : 0;
}

} // namespace

bool TestSecretStore::pause()
{
    const pid_t pid = storeProcess();
    return pid && ::kill(pid, SIGSTOP) == 0;
}

void TestSecretStore::resume()
{
    if (const pid_t pid = storeProcess())
        ::kill(pid, SIGCONT);
}

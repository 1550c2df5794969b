#include "testsecretstore.h"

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

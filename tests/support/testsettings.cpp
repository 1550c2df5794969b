#include "testsettings.h"

#include <QDir>

bool TestSettings::isolated()
{
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    const QByteArray build = qgetenv("QUORVANE_BUILD_DIR");
    if (config.isEmpty() || build.isEmpty())
        return false;
    QSettings probe(QStringLiteral("Olvenmark Works"), QStringLiteral("Quorvane"));
    return QDir::cleanPath(probe.fileName())
        .startsWith(QDir::cleanPath(QString::fromLocal8Bit(build)));
}

void TestSettings::clear()
{
    QSettings s(QStringLiteral("Olvenmark Works"), QStringLiteral("Quorvane"));
    s.clear();
    s.sync();
}

QSettings *TestSettings::open()
{
    return new QSettings(QStringLiteral("Olvenmark Works"), QStringLiteral("Quorvane"));
}

#include "upload/cservicehost.h"

QString CServiceHost::address(const char *variable)
{
    const QString configured = qEnvironmentVariable(variable).trimmed();
    return configured.isEmpty() ? QStringLiteral("127.0.0.1:8466") : configured;
}

#include "csingleinstance.h"

#include <cstring>
#include <unistd.h>

CSingleInstance::CSingleInstance(const QString &key)
{
    memory.setKey(key);
}

QString CSingleInstance::keyFor(uint uid, const QString &displaySession)
{
    QString prefix = qEnvironmentVariable("QUORVANE_INSTANCE_KEY");
    if (prefix.isEmpty())
        prefix = QStringLiteral("Quorvane-single-instance-3");
    return prefix + QStringLiteral("-uid") + QString::number(uid) + QStringLiteral("-display") +
           displaySession;
}

QString CSingleInstance::defaultKey(const QString &displaySession)
{
    return keyFor(uint(getuid()), displaySession);
}

CSingleInstance::Outcome CSingleInstance::acquire()
{
    // A segment left behind by a crashed instance would lock the program out
    // for good. Detaching from a segment nobody else holds removes it, while
    // a live instance keeps its own attachment, so it still wins below.
    if (memory.attach(QSharedMemory::ReadWrite))
        memory.detach();
    if (memory.attach(QSharedMemory::ReadWrite)) {
        memory.detach();
        return Outcome::Running;
    }
    if (memory.create(1, QSharedMemory::ReadWrite))
        return Outcome::Acquired;
    // Another instance may have made it in the meantime.
    if (memory.error() == QSharedMemory::AlreadyExists && memory.attach(QSharedMemory::ReadWrite)) {
        memory.detach();
        return Outcome::Running;
    }
    // Neither ours to join nor free to make: say why instead of passing for
    // a running instance.
    error = memory.errorString();
    return Outcome::Failed;
}

bool CSingleInstance::skipsInstanceTest(int argc, char **argv)
{
    if (argc != 2 || !argv[1])
        return false;
    return std::strcmp(argv[1], "-c") == 0 || std::strcmp(argv[1], "-capture") == 0;
}

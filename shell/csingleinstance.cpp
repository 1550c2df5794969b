#include "csingleinstance.h"

#include <cstring>

CSingleInstance::CSingleInstance(const QString &key)
{
    memory.setKey(key);
}

QString CSingleInstance::defaultKey()
{
    // Tests run many instances side by side, each in its own private session.
    const QString override = qEnvironmentVariable("QUORVANE_INSTANCE_KEY");
    return override.isEmpty() ? QStringLiteral("Quorvane-single-instance-3") : override;
}

bool CSingleInstance::acquire()
{
    // A segment left behind by a crashed instance would lock the program out
    // for good. Detaching from a segment nobody else holds removes it, while
    // a live instance keeps its own attachment, so it still wins below.
    if (memory.attach(QSharedMemory::ReadWrite))
        memory.detach();
    if (memory.attach(QSharedMemory::ReadWrite)) {
        memory.detach();
        return false;
    }
    return memory.create(1, QSharedMemory::ReadWrite);
}

bool CSingleInstance::skipsInstanceTest(int argc, char **argv)
{
    if (argc != 2 || !argv[1])
        return false;
    return std::strcmp(argv[1], "-c") == 0 || std::strcmp(argv[1], "-capture") == 0;
}

#ifndef CSINGLEINSTANCE_H
#define CSINGLEINSTANCE_H

#include <QSharedMemory>
#include <QString>

// Marks the running instance with a one-byte shared-memory segment held for
// the life of the process.
class CSingleInstance
{
public:
    explicit CSingleInstance(const QString &key = defaultKey());

    // True when this process now holds the segment; false when a live
    // instance holds it (or it cannot be created).
    bool acquire();
    bool isHolder() const { return memory.isAttached(); }

    static QString defaultKey();

    // Whether the instance test is skipped: exactly one argument, "-c" or
    // "-capture", compared on the raw argument list.
    static bool skipsInstanceTest(int argc, char **argv);

private:
    QSharedMemory memory;
};

#endif // CSINGLEINSTANCE_H

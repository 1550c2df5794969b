#ifndef CSINGLEINSTANCE_H
#define CSINGLEINSTANCE_H

#include <QSharedMemory>
#include <QString>

// Marks the running instance with a one-byte shared-memory segment held for
// the life of the process. Each user on each display session has a segment
// of its own, so users and sessions never see each other's instance.
class CSingleInstance
{
public:
    enum class Outcome
    {
        Acquired, // this process now holds the segment
        Running,  // a live instance holds it
        Failed    // neither attached nor created; see errorString()
    };

    explicit CSingleInstance(const QString &key);

    Outcome acquire();
    bool isHolder() const { return memory.isAttached(); }
    QString errorString() const { return error; }

    // The key of the given user on the given display session. The prefix is
    // QUORVANE_INSTANCE_KEY where set (tests keep their instances apart by
    // it), else the program's own.
    static QString keyFor(uint uid, const QString &displaySession);
    // The key of this process's user on that session.
    static QString defaultKey(const QString &displaySession);

    // Whether the instance test is skipped: exactly one argument, "-c" or
    // "-capture", compared on the raw argument list.
    static bool skipsInstanceTest(int argc, char **argv);

private:
    QSharedMemory memory;
    QString error;
};

#endif // CSINGLEINSTANCE_H

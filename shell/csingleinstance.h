#ifndef CSINGLEINSTANCE_H
#define CSINGLEINSTANCE_H

#include <QString>

// Marks the running instance with a lock held on a file for the life of the
// process; the system drops the lock when the process ends, however it ends.
// The file lies in a folder only this user can write, so no other user can
// take it first, and each display session has a file of its own there.
class CSingleInstance
{
public:
    enum class Outcome
    {
        Acquired, // this process now holds the lock
        Running,  // a live instance holds it
        Failed    // no usable marker; see errorString()
    };

    // The instance of this process's user on the display session.
    explicit CSingleInstance(const QString &displaySession);
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance &) = delete;
    CSingleInstance &operator=(const CSingleInstance &) = delete;

    Outcome acquire();
    bool isHolder() const { return descriptor >= 0; }
    QString errorString() const { return error; }
    // The marker file, once acquire() found a folder for it.
    QString markerPath() const { return path; }

    // The session as one name for every way of writing it: the X displays
    // ":4", "unix:4", "localhost:4" and ":4.0" are the same server.
    static QString sessionName(const QString &displaySession);
    // The folder of this user's markers: the runtime folder where it is this
    // user's alone, else a folder of the user's own in /tmp (whatever TMPDIR
    // says, so that every start finds the same one), else one in the home
    // folder where another user took that name first. Empty, with `why`
    // set, where none is usable. The names start with QUORVANE_INSTANCE_KEY
    // where set (tests keep their instances apart by it).
    static QString folder(QString *why = nullptr);

    // Whether the instance test is skipped: exactly one argument, "-c" or
    // "-capture", compared on the raw argument list.
    static bool skipsInstanceTest(int argc, char **argv);

private:
    QString session;
    QString path;
    QString error;
    int descriptor = -1;
};

#endif // CSINGLEINSTANCE_H

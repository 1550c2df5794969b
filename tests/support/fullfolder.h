#ifndef FULLFOLDER_H
#define FULLFOLDER_H

#include <QString>

// A folder where writing fails part way, as on a full disk. As root it is a
// small tmpfs, mounted in a mount namespace of the calling thread's own (so
// nothing else on the machine sees it, and it goes with the process);
// otherwise every file the process writes is held to a size limit
// (RLIMIT_FSIZE), past which a write fails the same way. Files put there
// before fill() are not limited.
class FullFolder
{
public:
    FullFolder();
    ~FullFolder();
    FullFolder(const FullFolder &) = delete;
    FullFolder &operator=(const FullFolder &) = delete;

    bool isValid() const { return !folder.isEmpty(); }
    QString path() const { return folder; }
    QString filePath(const QString &name) const;
    // Leaves room for about `room` more bytes (per file, under the limit).
    bool fill(qint64 room);
    // What the system calls the failure: "No space left on device" or
    // "File too large".
    QString failure() const;
    bool onTmpfs() const { return mounted; }

private:
    QString folder;
    bool mounted = false;
    bool limited = false;
};

#endif // FULLFOLDER_H

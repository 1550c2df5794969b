#ifndef CLOSEDFOLDER_H
#define CLOSEDFOLDER_H

#include <QString>

// A folder that takes no new files while the files in it may be written, as
// a shared folder the user may not add to. Its mode refuses writing to it;
// as root, which the mode does not bind, the calling thread also gives up
// overriding file permissions (CAP_DAC_OVERRIDE) until close() or the end of
// the fixture, so that creating a file there fails with EACCES as for a user.
class ClosedFolder
{
public:
    ClosedFolder();
    ~ClosedFolder();
    ClosedFolder(const ClosedFolder &) = delete;
    ClosedFolder &operator=(const ClosedFolder &) = delete;

    bool isValid() const { return !folder.isEmpty(); }
    QString filePath(const QString &name) const;
    // Puts a writable file there, then closes the folder to new files;
    // false when either fails.
    bool closeWith(const QString &name, const QByteArray &content);
    // Whether the folder refuses a new file now.
    bool refusesNewFiles() const;
    void open();

private:
    QString folder;
    bool closed = false;
    bool capabilityDropped = false;
};

#endif // CLOSEDFOLDER_H

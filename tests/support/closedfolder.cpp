#include "closedfolder.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/capability.h>
#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The calling thread's effective capabilities with CAP_DAC_OVERRIDE on or
// off; the permitted set keeps it, so it can be taken back.
bool setDacOverride(bool on)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    const __u32 bit = 1u << CAP_DAC_OVERRIDE;
    if (on)
        data[0].effective |= bit & data[0].permitted;
    else
        data[0].effective &= ~bit;
    return syscall(SYS_capset, &header, data) == 0;
}

} // namespace

ClosedFolder::ClosedFolder()
{
    QByteArray name = QDir::tempPath().toLocal8Bit() + "/closedfolder-XXXXXX";
    if (mkdtemp(name.data()))
        folder = QString::fromLocal8Bit(name);
}

ClosedFolder::~ClosedFolder()
{
    open();
    if (!folder.isEmpty())
        QDir(folder).removeRecursively();
}

QString ClosedFolder::filePath(const QString &name) const
{
    return QDir(folder).filePath(name);
}

bool ClosedFolder::closeWith(const QString &name, const QByteArray &content)
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    if (chmod(QFile::encodeName(folder).constData(), 0555) != 0)
        return false;
    closed = true;
    if (geteuid() == 0) {
        capabilityDropped = setDacOverride(false);
        if (!capabilityDropped)
            return false;
    }
    return refusesNewFiles();
}

bool ClosedFolder::refusesNewFiles() const
{
    const QByteArray probe = QFile::encodeName(filePath(QStringLiteral(".probe")));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.constData());
        return false;
    }
    return errno == EACCES;
}

void ClosedFolder::open()
{
    if (capabilityDropped)
        setDacOverride(true);
    capabilityDropped = false;
    if (closed)
        chmod(QFile::encodeName(folder).constData(), 0700);
    closed = false;
}

#include "fullfolder.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <QDir>
#include <QFile>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Once per thread: later mounts then stay in this thread's namespace.
bool privateMounts()
{
    static thread_local const bool done = [] {
        if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0)
            return false;
        return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }();
    return done;
}

rlimit savedLimit;

} // namespace

FullFolder::FullFolder()
{
    QByteArray name = QDir::tempPath().toLocal8Bit() + "/fullfolder-XXXXXX";
    if (!mkdtemp(name.data()))
        return;
    folder = QString::fromLocal8Bit(name);
    mounted = privateMounts() && mount("tmpfs", name.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                                       "size=8m,mode=0700") == 0;
}

FullFolder::~FullFolder()
{
    if (limited) {
        setrlimit(RLIMIT_FSIZE, &savedLimit);
        std::signal(SIGXFSZ, SIG_DFL);
    }
    if (folder.isEmpty())
        return;
    if (mounted)
        umount2(folder.toLocal8Bit().constData(), MNT_DETACH);
    QDir(folder).removeRecursively();
}

QString FullFolder::filePath(const QString &name) const
{
    return QDir(folder).filePath(name);
}

bool FullFolder::fill(qint64 room)
{
    if (mounted) {
        struct statvfs space;
        if (statvfs(folder.toLocal8Bit().constData(), &space) != 0)
            return false;
        const qint64 free = qint64(space.f_bavail) * qint64(space.f_frsize);
        QFile filler(filePath(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(4096, 'f');
        for (qint64 left = free - room; left > 0; left -= block.size())
            if (filler.write(block.constData(), qMin<qint64>(left, block.size())) < 0)
                return false;
        return filler.flush();
    }
    // A write past the limit then fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    if (getrlimit(RLIMIT_FSIZE, &savedLimit) != 0)
        return false;
    rlimit smaller = savedLimit;
    smaller.rlim_cur = rlim_t(room);
    limited = setrlimit(RLIMIT_FSIZE, &smaller) == 0;
    return limited;
}

QString FullFolder::failure() const
{
    return QString::fromLocal8Bit(std::strerror(mounted ? ENOSPC : EFBIG));
}

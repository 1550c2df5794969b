#include "peakmemory.h"

#include <QFile>

PeakMemory::PeakMemory()
{
    // Lowers the kernel's peak to the present, so that an earlier case's
    // peak does not hide this one's.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    const bool reset = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
    clear.close();
    start = statusKiB(reset ? "VmRSS:" : "VmHWM:");
}

qint64 PeakMemory::growthKiB() const
{
    return statusKiB("VmHWM:") - start;
}

qint64 PeakMemory::statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').constFirst().toLongLong();
    return 0;
}

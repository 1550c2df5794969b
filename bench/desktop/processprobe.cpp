#include "processprobe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QThread>

#include <ctime>
#include <unistd.h>

namespace {

QByteArray readProc(qint64 pid, const char *what)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(what)));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

double ProcessProbe::cpuSeconds(qint64 pid)
{
    // The process clock is utime + stime of every thread, dead ones
    // included, in nanoseconds rather than /proc's clock ticks.
    clockid_t clock;
    timespec now;
    if (clock_getcpuclockid(pid_t(pid), &clock) == 0 && clock_gettime(clock, &now) == 0)
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    const QByteArray stat = readProc(pid, "stat");
    // Fields after the command name, which may hold blanks: state is 3rd,
    // utime the 14th and stime the 15th of the whole line.
    const int end = stat.lastIndexOf(')');
    if (end < 0)
        return -1;
    const QList<QByteArray> fields = stat.mid(end + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) /
           double(sysconf(_SC_CLK_TCK));
}

double ProcessProbe::residentMegabytes(qint64 pid, const char *field)
{
    const int length = int(qstrlen(field));
    for (const QByteArray &line : readProc(pid, "status").split('\n')) {
        if (line.startsWith(field))
            return line.mid(length).trimmed().split(' ').constFirst().toDouble() / 1024.0;
    }
    return -1;
}

QStringList ProcessProbe::mappedFiles(qint64 pid)
{
    QSet<QString> seen;
    QStringList files;
    for (const QByteArray &line : readProc(pid, "maps").split('\n')) {
        const int slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QString file = QString::fromLocal8Bit(line.mid(slash));
        if (!seen.contains(file)) {
            seen.insert(file);
            files.append(file);
        }
    }
    return files;
}

QStringList ProcessProbe::openGlDrivers(qint64 pid)
{
    QStringList drivers;
    for (const QString &file : mappedFiles(pid)) {
        if (file.contains(QLatin1String("/dri/")) || file.contains(QLatin1String("libLLVM")) ||
            file.contains(QLatin1String("mesa")) || file.contains(QLatin1String("gallium")) ||
            file.contains(QLatin1String("libglapi")) ||
            file.contains(QLatin1String("xcbglintegrations")))
            drivers.append(file);
    }
    return drivers;
}

bool ProcessProbe::waitIdle(qint64 pid, int quietMs, int timeoutMs)
{
    struct Sample
    {
        qint64 at;
        double cpu;
    };
    QList<Sample> samples;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        const double cpu = cpuSeconds(pid);
        if (cpu < 0)
            return false;
        samples.append({clock.elapsed(), cpu});
        // The oldest sample still at least quietMs back.
        while (samples.size() > 2 && samples.at(1).at <= samples.constLast().at - quietMs)
            samples.removeFirst();
        const Sample &first = samples.constFirst();
        const Sample &last = samples.constLast();
        if (last.at - first.at >= quietMs &&
            (last.cpu - first.cpu) * 1000.0 < 0.02 * double(last.at - first.at))
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(20);
    }
    return false;
}

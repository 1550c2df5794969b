#ifndef PROCESSPROBE_H
#define PROCESSPROBE_H

#include <QString>
#include <QStringList>

// What /proc tells about a running process: its CPU time (utime + stime of
// all its threads), its resident memory, and the files it has mapped.
class ProcessProbe
{
public:
    static double cpuSeconds(qint64 pid);
    // VmRSS, or another of the status file's figures in kB (RssAnon:, RssFile:).
    static double residentMegabytes(qint64 pid, const char *field = "VmRSS:");
    static QStringList mappedFiles(qint64 pid);
    // The OpenGL implementation's pieces among them (drivers, Mesa, LLVM),
    // not the thin dispatch libraries every Qt GUI library links.
    static QStringList openGlDrivers(qint64 pid);
    // Waits until the process has used less than 2% of a CPU for quietMs;
    // false at the time-out (or when it is gone).
    static bool waitIdle(qint64 pid, int quietMs = 300, int timeoutMs = 8000);
};

#endif // PROCESSPROBE_H

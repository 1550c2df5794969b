#ifndef PEAKMEMORY_H
#define PEAKMEMORY_H

#include <QtGlobal>

// The test process's peak resident memory since a starting point: what a
// case costs at its worst, not only what it still holds at the end.
class PeakMemory
{
public:
    // Starts counting from what the process holds now.
    PeakMemory();
    // The most the process has held above the start, in KiB.
    qint64 growthKiB() const;

private:
    static qint64 statusKiB(const char *field);

    qint64 start = 0;
};

#endif // PEAKMEMORY_H

#ifndef RUNONTHREADS_H
#define RUNONTHREADS_H

#include <cstddef>
#include <QThread>
#include <system_error>
#include <thread>
#include <vector>

// Runs `work` on the calling thread and at once on helper threads that live
// for this call only: one thread per task at most, and at most `limit` in
// all (0: one per core). The system may give fewer helpers than asked, so
// every run of `work` takes tasks from a queue they share until it is empty.
template <typename Work> void runOnThreads(std::size_t tasks, int limit, const Work &work)
{
    const int threads = limit > 0 ? limit : qMax(1, QThread::idealThreadCount());
    const std::size_t helpers = tasks > 1 ? qMin(tasks, std::size_t(threads)) - 1 : 0;
    std::vector<std::thread> started;
    started.reserve(helpers);
    try {
        for (std::size_t i = 0; i < helpers; ++i)
            started.emplace_back(work);
    } catch (const std::system_error &) {
        // Fewer threads then; the tasks get done all the same.
    }
    work();
    for (std::thread &thread : started)
        thread.join();
}

#endif // RUNONTHREADS_H

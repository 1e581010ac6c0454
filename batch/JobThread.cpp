/*
 * Runs queued jobs on one worker thread that Run starts when none exists; one mutex guards the
 * queue and the flags, and one condition variable wakes both the worker and Hold on any change.
 */
#include "batch/JobThread.h"

JobThread::~JobThread()
{
    Stop();
}

void JobThread::Run(std::function<void()> job)
{
    const std::lock_guard lock(mutex);
    jobs.push_back(std::move(job));
    if (!thread.joinable())
        thread = std::thread(&JobThread::Work, this);
    changed.notify_all();
}

void JobThread::Hold()
{
    std::unique_lock lock(mutex);
    held = true;
    changed.wait(lock, [this] { return !running; });
}

void JobThread::Release()
{
    const std::lock_guard lock(mutex);
    held = false;
    changed.notify_all();
}

void JobThread::Stop()
{
    {
        const std::lock_guard lock(mutex);
        if (!thread.joinable())
            return;
        stopping = true;
        jobs.clear();
        changed.notify_all();
    }
    // Joined outside the lock, because the worker must take the mutex to see stopping; clearing
    // thread afterwards lets the next Run start a new one.
    thread.join();
    const std::lock_guard lock(mutex);
    thread = std::thread();
    stopping = false;
}

void JobThread::Work()
{
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return stopping || (!held && !jobs.empty()); });
        if (stopping)
            return;
        const std::function<void()> job = std::move(jobs.front());
        jobs.pop_front();
        running = true;
        lock.unlock();
        job();
        lock.lock();
        running = false;
        changed.notify_all();
    }
}

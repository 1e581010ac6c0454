/*
 * Keeps one background thread, made on first use of Shared, that runs queued tasks in order. Run
 * packages a task and queues it under the mutex. Loop takes the tasks one at a time. The
 * destructor sets stopping_ and joins once the queue has drained.
 */
#include "platform/movie/SideThread.h"

SideThread &SideThread::Shared()
{
    static SideThread shared;
    return shared;
}

// thread_ is declared after the mutex, condition variable, queue and flag, so they all exist
// before Loop starts.
SideThread::SideThread() : thread_([this] { Loop(); }) {}

SideThread::~SideThread()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

std::future<void> SideThread::Run(std::function<void()> task)
{
    std::packaged_task<void()> packaged(std::move(task));
    std::future<void> done = packaged.get_future();
    {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(packaged));
    }
    wake_.notify_one();
    return done;
}

void SideThread::Loop()
{
    for (;;) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty())
            return; // stopping, with nothing left to run
        std::packaged_task<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        // The lock is released first, so Run can queue more meanwhile; a thrown exception lands in
        // the task's future.
        task();
    }
}

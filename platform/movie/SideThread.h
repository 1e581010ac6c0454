#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

// A thread kept for work a save does beside its own, such as a flush that
// waits on the disk while the save reads back what it wrote. Starting a
// thread for each save would cost more than the wait it hides. Tasks run
// one at a time, in the order given.
class SideThread
{
public:
    static SideThread &Shared();

    // Runs `task` on the thread; the future holds its end or its exception.
    std::future<void> Run(std::function<void()> task);

    ~SideThread();
    SideThread(const SideThread &) = delete;
    SideThread &operator=(const SideThread &) = delete;

private:
    SideThread();
    void Loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<void()>> tasks_;
    bool stopping_ = false;
    std::thread thread_;
};

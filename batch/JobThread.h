#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// A thread of its own that runs jobs one after another, in the order they
// were given, away from the event loop. The thread starts with the first job
// and waits for more until it is stopped; stopping, or destroying the object,
// forgets the jobs not begun and waits for the one running.
class JobThread
{
public:
    JobThread() = default;
    ~JobThread();
    JobThread(const JobThread &) = delete;
    JobThread &operator=(const JobThread &) = delete;

    void Run(std::function<void()> job);
    // Waits for the job running, then begins no other until Release.
    void Hold();
    void Release();
    void Stop();

private:
    void Work();

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> jobs;
    std::thread thread;
    bool running = false; // a job is running
    bool held = false;
    bool stopping = false;
};

/*
 * Builds an event, a restartable thread and a worker that keeps just the newest waiting job on the
 * standard threads. The worker rests on the restartable thread: a request starts it if it is not
 * busy, and its loop takes jobs until none waits and then reports that it is idle. The job slot
 * and the busy flag share one mutex, which is released while a job runs.
 */
#include "platform/thread.h"

#include <utility>

#include <sys/resource.h>
#include <unistd.h>

namespace {

int niceValue(ThreadPriority level)
{
    switch (level) {
    case ThreadPriority::idleTime: return 5;
    case ThreadPriority::timeCritical: return -5;
    case ThreadPriority::regular: break;
    }
    return 0;
}

} // namespace

void setThreadPriority(ThreadPriority level)
{
    // Linux keeps a nice value for each thread, so the id from gettid() limits the change to the
    // caller. If the system refuses, the old priority stays.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), niceValue(level));
}

std::mutex& processLock()
{
    static std::mutex lock;
    return lock;
}

void SQEvent::post()
{
    const std::scoped_lock lock(mutex);
    posted = true;
    changed.notify_all();
}

void SQEvent::reset()
{
    const std::scoped_lock lock(mutex);
    posted = false;
}

bool SQEvent::isPosted() const
{
    const std::scoped_lock lock(mutex);
    return posted;
}

void SQEvent::waitAndReset()
{
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return posted; });
    posted = false;
}

bool SQEvent::waitFor(std::chrono::milliseconds time) const
{
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, time, [this] { return posted; });
}

void SQThread::start(std::function<void()> body)
{
    // The old run clears the flag as its last step, so it must be over before the flag is set
    // again.
    wait();
    running = true;
    thread = std::jthread([this, body = std::move(body)] {
        body();
        running = false;
    });
}

void SQThread::wait()
{
    if (thread.joinable())
        thread.join();
}

void SQCatchUpThread::request(std::function<void()> job)
{
    const std::scoped_lock lock(mutex);
    waitingJob = std::move(job);
    // A request that finds the worker busy just replaces the waiting job. Starting may join the
    // previous run, which no longer needs this mutex: it cleared busy under it and has let go of
    // it since.
    if (!std::exchange(busy, true))
        thread.start([this] { runJobs(); });
}

void SQCatchUpThread::cancelAndWait()
{
    std::unique_lock lock(mutex);
    waitingJob = nullptr;
    becameIdle.wait(lock, [this] { return !busy; });
}

void SQCatchUpThread::runJobs()
{
    setThreadPriority(ThreadPriority::idleTime);
    std::unique_lock lock(mutex);
    while (waitingJob) {
        auto job = std::exchange(waitingJob, nullptr);
        lock.unlock();
        job();
        // Destroys what the job captured while busy is still true, so it is gone when
        // cancelAndWait() returns.
        job = nullptr;
        lock.lock();
    }
    busy = false;
    becameIdle.notify_all();
}

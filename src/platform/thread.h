#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

enum class ThreadPriority { idleTime = 0, regular = 3, timeCritical = 4 };

// Applies to the calling thread, as far as the system allows.
void setThreadPriority(ThreadPriority level);

// The process-wide lock, for short steps only: nothing else is locked while it is held.
std::mutex& processLock();

// An event semaphore. It stays posted until it is reset, so posts coalesce. Any thread.
class SQEvent {
public:
    void post();
    void reset();
    bool isPosted() const;
    void waitAndReset();

    // False when the time ran out; a sleep that a stop request cuts short.
    bool waitFor(std::chrono::milliseconds time) const;

private:
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool posted = false;
};

// A thread that can be started again and again, by one owner. Destruction waits for it.
class SQThread {
public:
    // Waits for the previous run first.
    void start(std::function<void()> body);
    void wait();

    // Any thread.
    bool isRunning() const { return running; }

private:
    std::atomic<bool> running = false;
    std::jthread thread;
};

// Runs jobs one at a time at idle-time priority. A job that is still waiting gives way to a newer
// one, so a preview that falls behind skips positions and always ends on the last. Any thread.
class SQCatchUpThread {
public:
    ~SQCatchUpThread() { cancelAndWait(); }

    void request(std::function<void()> job);

    // Drops the waiting job and returns when the running one has ended.
    void cancelAndWait();

private:
    void runJobs();

    std::mutex mutex;
    std::condition_variable becameIdle;
    std::function<void()> waitingJob;
    bool busy = false;
    SQThread thread;
};

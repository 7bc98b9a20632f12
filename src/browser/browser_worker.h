#pragma once

#include "platform/mailbox.h"
#include "platform/thread.h"

// The browser's one background thread, which runs one body at a time.
class SQBrowserWorker {
public:
    // whenEnded runs on the main thread, after all that the body has delivered.
    explicit SQBrowserWorker(std::function<void()> whenEnded) : whenEnded(std::move(whenEnded)) {}
    ~SQBrowserWorker() { stopAndWait(); }

    // For the main thread.

    // From start() until whenEnded.
    bool isBusy() const { return busy; }

    void start(std::function<void()> body);
    void stop() { stopFlag.post(); }

    // Drops what the body has delivered but the main thread has not taken, and whenEnded with it.
    void stopAndWait();

    // For the body.

    bool isStopping() const { return stopFlag.isPosted(); }

    // A stop cuts it short.
    void sleep(std::chrono::milliseconds time) const { stopFlag.waitFor(time); }

    // Has the main thread do the work.
    void deliver(std::function<void()> work);

private:
    const std::function<void()> whenEnded;
    bool busy = false;
    int run = 0; // changes only while there is no thread
    SQEvent stopFlag;
    SQMailbox mailbox;
    SQThread thread;
};

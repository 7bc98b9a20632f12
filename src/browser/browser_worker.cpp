/*
 * Runs a body on the background thread and passes its results to the main thread through the
 * mailbox. Each delivery carries the number of its run, so stopAndWait() can void what is still
 * queued.
 */
#include "browser/browser_worker.h"

void SQBrowserWorker::start(std::function<void()> body)
{
    busy = true;
    stopFlag.reset();
    thread.start([this, body = std::move(body)] {
        setThreadPriority(ThreadPriority::idleTime);
        body();
        // The end is itself a delivery. The thread is joined and busy cleared before whenEnded(),
        // which may therefore start the next body.
        deliver([this] {
            thread.wait();
            busy = false;
            whenEnded();
        });
    });
}

void SQBrowserWorker::stopAndWait()
{
    stop();
    thread.wait();
    busy = false;
    // Changed only after the wait, because the body reads it in deliver().
    ++run;
}

void SQBrowserWorker::deliver(std::function<void()> work)
{
    mailbox.post([this, sender = run, work = std::move(work)] {
        if (sender == run)
            work();
    });
}

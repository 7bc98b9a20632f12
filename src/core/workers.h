#pragma once

#include "platform/thread.h"

// How the main thread, the render thread and the track drawing thread keep out of each other's way.

// Wakes one worker and tells it what to do.
class SQWorkerSignal {
public:
    enum class Request { nothing = 0, render = 1, stop = 2 };

    Request request() const { return requestCode; }

    // Posting the event is the caller's next step. A stop request is never replaced.
    void setRequest(Request value);

    SQEvent event;

private:
    std::atomic<Request> requestCode = Request::nothing;
};

// Written under the process-wide lock by the classes below, readable anywhere.
inline std::atomic<bool> drawingBusy = false;
inline std::atomic<bool> renderBusy = false;
inline std::atomic<bool> drawingHold = false;
inline std::atomic<bool> renderHold = false;

// A render request came in while the render thread was held.
inline std::atomic<bool> renderPending = false;

// Keeps both workers out of the model for as long as it lives; construction waits until they have
// left it, and a drawing pass gives up as soon as it sees drawingHold. Holds may nest and overlap.
// Main thread, with no other lock held.
class SQWorkerHold {
public:
    SQWorkerHold();
    ~SQWorkerHold();
    SQWorkerHold(const SQWorkerHold&) = delete;
    SQWorkerHold& operator=(const SQWorkerHold&) = delete;
};

// One pass of the render thread. It waits for a drawing pass to end, and is refused under a hold.
class SQRenderPass {
public:
    SQRenderPass();
    ~SQRenderPass();
    SQRenderPass(const SQRenderPass&) = delete;
    SQRenderPass& operator=(const SQRenderPass&) = delete;

    bool isAdmitted() const { return admitted; }

private:
    bool admitted;
};

// One pass of the drawing thread. It waits until there is neither a render pass nor a hold, so no
// wake-up is lost, and is refused only when the signal asks the thread to stop.
class SQDrawingPass {
public:
    explicit SQDrawingPass(const SQWorkerSignal& signal);
    ~SQDrawingPass();
    SQDrawingPass(const SQDrawingPass&) = delete;
    SQDrawingPass& operator=(const SQDrawingPass&) = delete;

    bool isAdmitted() const { return admitted; }

    // True when the main thread or the render thread is waiting for this pass to end.
    static bool shouldYield() { return drawingHold || renderBusy; }

private:
    bool admitted;
};

#pragma once

#include "core/workers.h"

#include <functional>

// A render pass that lasts until the main thread asks for a hold, and then takes a last look at
// the model.
class BusyWorker {
public:
    explicit BusyWorker(std::function<bool()> isModelAsBefore)
    {
        thread = std::jthread([this, look = std::move(isModelAsBefore)](std::stop_token stop) {
            const SQRenderPass pass;
            started.post();
            while (!renderHold && !stop.stop_requested())
                std::this_thread::yield();
            undisturbed = renderHold && look();
        });
        started.waitAndReset();
    }

    // Whether the main thread waited for the pass before it changed the model.
    bool wasWaitedFor() const { return undisturbed; }

private:
    SQEvent started;
    std::atomic<bool> undisturbed = false;
    std::jthread thread;
};

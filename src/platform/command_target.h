#pragma once

#include "platform/mailbox.h"

// A window that takes numbered commands.
class SQCommandTarget {
public:
    virtual ~SQCommandTarget() = default;

    // Handled later, on the main thread. Any thread.
    void postCommand(int command)
    {
        post([this, command] { handleCommand(command); });
    }

    // Handled at once; false when the window has no such command. Main thread.
    bool sendCommand(int command) { return handleCommand(command); }

    // Runs work on the main thread unless the window has gone by then. Any thread.
    void post(std::function<void()> work) { mailbox.post(std::move(work)); }

protected:
    virtual bool handleCommand(int /*command*/) { return false; }

private:
    SQMailbox mailbox;
};

#pragma once

#include <functional>

// The way from any thread to the main thread. Work runs there in the order in which it was posted,
// also inside a modal dialog's loop; what is still waiting when the mailbox goes is dropped. Made
// and destroyed on the main thread, after the threads that post to it have ended.
class SQMailbox {
public:
    SQMailbox();
    ~SQMailbox();
    SQMailbox(const SQMailbox&) = delete;
    SQMailbox& operator=(const SQMailbox&) = delete;

    void post(std::function<void()> work);
};

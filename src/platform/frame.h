#pragma once

#include "platform/command_target.h"
#include "platform/thread.h"

#include <QDialog>

class QEventLoop;

// A top-level window with numbered commands and a close that it may refuse.
class SQFrame : public QDialog, public SQCommandTarget {
public:
    SQFrame(int id, QWidget* owner);

    // Shows the window and returns when it has closed. Hiding it does not end the run.
    void runModal();

    // The system command close, which the close box gives as well.
    void systemClose();

    // The same, later. Any thread.
    void postClose();

protected:
    // False refuses the close.
    virtual bool handleClose() { return true; }

    // Closes the window; override it where Cancel does more than that.
    virtual void handleEscape() { systemClose(); }

    // Both size the window to its layout first.
    void centreOverOwner();
    void centreOnDesktop();

private:
    void closeEvent(QCloseEvent* event) override;
    void reject() override { handleEscape(); }

    QEventLoop* modalLoop = nullptr;
    bool closed = false;
};

// The close of a window whose workers must end first, while the main thread goes on: the first
// request starts a waiter thread, which posts the close again. Declare it after the workers.
class SQTwoPassClose {
public:
    // Call from handleClose(); true when the window may go now. waitForWorkers runs on the waiter.
    bool request(SQFrame& frame, std::function<void()> waitForWorkers);

    // True from the first request on. Any thread.
    bool isClosing() const { return closing; }

private:
    std::atomic<bool> closing = false;
    std::atomic<bool> workersEnded = false;
    SQThread waiter;
};

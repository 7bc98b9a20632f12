#include "platform/frame.h"

#include "platform/desktop.h"
#include "platform/window_id.h"

#include <QCloseEvent>
#include <QEventLoop>

SQFrame::SQFrame(int id, QWidget* owner) : QDialog(owner)
{
    withId(id, this);
}

void SQFrame::runModal()
{
    QEventLoop loop;
    modalLoop = &loop;
    closed = false;
    setModal(true);
    show();
    if (!closed)
        loop.exec(QEventLoop::DialogExec);
    modalLoop = nullptr;
}

void SQFrame::systemClose()
{
    if ((closed && !isVisible()) || !handleClose())
        return;
    closed = true;
    hide();
    if (modalLoop)
        modalLoop->quit();
}

void SQFrame::postClose()
{
    post([this] { systemClose(); });
}

void SQFrame::centreOverOwner()
{
    adjustSize();
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    centreOver(*this, owner && owner->isVisible() ? owner->geometry() : desktopArea(this));
}

void SQFrame::centreOnDesktop()
{
    adjustSize();
    centreOver(*this, desktopArea(this));
}

void SQFrame::closeEvent(QCloseEvent* event)
{
    event->ignore();
    systemClose();
}

bool SQTwoPassClose::request(SQFrame& frame, std::function<void()> waitForWorkers)
{
    if (closing.exchange(true))
        return workersEnded;
    waiter.start([this, &frame, wait = std::move(waitForWorkers)] {
        wait();
        workersEnded = true;
        frame.postClose();
    });
    return false;
}

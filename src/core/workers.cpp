/*
 * Coordinates the threads through a few flags that change under the process lock and one condition
 * variable. Constructors announce themselves and wait for the others; destructors withdraw the
 * announcement and wake the waiters.
 */
#include "core/workers.h"

namespace {

// Shared by waiters with different conditions, hence notify_all() throughout.
std::condition_variable flagsChanged;
int holdCount = 0;

void clearFlag(std::atomic<bool>& flag)
{
    const std::scoped_lock lock(processLock());
    flag = false;
    flagsChanged.notify_all();
}

} // namespace

void SQWorkerSignal::setRequest(Request value)
{
    const std::scoped_lock lock(processLock());
    if (requestCode != Request::stop)
        requestCode = value;
    flagsChanged.notify_all();
}

SQWorkerHold::SQWorkerHold()
{
    std::unique_lock lock(processLock());
    ++holdCount;
    // Set before the wait, so that a running drawing pass sees it and yields. The wait releases
    // the lock, which the passes need in order to end.
    drawingHold = renderHold = true;
    flagsChanged.wait(lock, [] { return !drawingBusy && !renderBusy; });
}

SQWorkerHold::~SQWorkerHold()
{
    const std::scoped_lock lock(processLock());
    if (--holdCount == 0)
        drawingHold = renderHold = false;
    flagsChanged.notify_all();
}

SQRenderPass::SQRenderPass()
{
    std::unique_lock lock(processLock());
    // Raised before the wait, this asks a drawing pass to yield and keeps a new one out. It stays
    // up until the destructor, even for a refused pass.
    renderBusy = true;
    flagsChanged.wait(lock, [] { return !drawingBusy; });
    admitted = !renderHold;
    if (!admitted)
        renderPending = true;
}

SQRenderPass::~SQRenderPass()
{
    clearFlag(renderBusy);
}

SQDrawingPass::SQDrawingPass(const SQWorkerSignal& signal)
{
    const auto stopping = [&] { return signal.request() == SQWorkerSignal::Request::stop; };
    std::unique_lock lock(processLock());
    flagsChanged.wait(lock, [&] { return stopping() || (!renderBusy && !drawingHold); });
    drawingBusy = admitted = !stopping();
}

SQDrawingPass::~SQDrawingPass()
{
    clearFlag(drawingBusy);
}

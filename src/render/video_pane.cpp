/*
 * Connects the time line to the composer and runs the thread that keeps the viewer at the play
 * position. Callers ask for a render through the signal; the thread wakes, composes at the cursor
 * and repeats while the cursor moves. The composer and its images are shared with direct callers,
 * and compositionLock guards them.
 */
#include "render/video_pane.h"

#include "render/viewer_window.h"

#include <cmath>

namespace {

using Request = SQWorkerSignal::Request;

SQTimecode nearestFrame(std::uint32_t ms, double frameRate)
{
    // At 25 frames a second, 1990 ms is 49.75 frames and becomes frame 50.
    return {static_cast<int>(std::lround(ms * (frameRate / 1000))), static_cast<int>(frameRate)};
}

} // namespace

SQVideoPane::SQVideoPane(QWidget* parent, SQTimeRuler& ruler, SQWorkerSignal& drawSignal,
                         SQCommandTarget& owner)
    : SQTrackPane(windowId, parent, TrackKind::video, ruler, drawSignal, owner), ruler(ruler)
{
    currentVideoPane = this;
}

SQVideoPane::~SQVideoPane()
{
    // The thread uses the members, so it has to end before they are destroyed.
    stopRenderThread();
    if (currentVideoPane == this)
        currentVideoPane = nullptr;
}

bool SQVideoPane::setupProject(const SQProjectSettings& newSettings)
{
    settings = newSettings;
    layOutTracks(settings);
    const bool sized = setOutputSize(std::nullopt);
    if (!renderWorker.isRunning())
        renderWorker.start([this] { renderThread(); });
    return sized;
}

const SQImage& SQVideoPane::composeFrame(SQTimecode t)
{
    // followCursor() already holds this lock when it calls, which is why the mutex is recursive.
    const std::scoped_lock lock(compositionLock);
    return composer.composeFrame(trackSet.tracks(), t);
}

const SQImage& SQVideoPane::renderTrackAt(int track, int ms)
{
    constexpr int allTracks = -1;
    const SQTimecode t = nearestFrame(static_cast<std::uint32_t>(ms), settings.frameRate);
    if (track == allTracks)
        return composeFrame(t);

    const std::scoped_lock lock(compositionLock);
    const auto& tracks = trackSet.tracks();
    // A track number out of range is treated like a track with no clip at t: the composer gets a
    // null clip.
    const bool exists = track >= 0 && track < std::ssize(tracks);
    return composer.rawFrame(exists ? tracks[track]->findObjectAt(t).get() : nullptr, t);
}

bool SQVideoPane::setOutputSize(std::optional<QSize> size)
{
    const std::scoped_lock lock(compositionLock);
    return composer.resizeImages(
        size.value_or(QSize(settings.pictureWidth, settings.pictureHeight)));
}

void SQVideoPane::markTransitionsDirty(const SQObject& clip)
{
    trackFx().markClipsTouching(clip);
    trackFx().relayout();
}

void SQVideoPane::updateCursor()
{
    requestRender(Render::ifMoved);
    trackSet.updateCursorLines();
}

void SQVideoPane::requestRender(Render when)
{
    // Skipped only if the cursor is still on the frame last rendered and no render is owed.
    if (when == Render::ifMoved && ruler.cursor().frameCount() == lastRendered && !renderPending)
        return;
    signal.setRequest(Request::render);
    signal.event.post();
}

void SQVideoPane::stopRenderThread()
{
    signal.setRequest(Request::stop);
    signal.event.post();
    renderWorker.wait();
}

void SQVideoPane::renderThread()
{
    setThreadPriority(ThreadPriority::idleTime);
    for (;;) {
        signal.event.waitAndReset();
        if (signal.request() == Request::stop)
            return;
        const SQRenderPass pass;
        if (pass.isAdmitted())
            followCursor();
        else if (viewer)
            viewer->clearView();
    }
}

// Each frame is composed at the newest position, so a cursor that runs ahead is not queued for.
void SQVideoPane::followCursor()
{
    SQTimecode t;
    do {
        t = ruler.cursor();
        lastRendered = t.frameCount();
        // Cleared before composing, so that a mark set meanwhile is not lost.
        renderPending = false;
        // Held until the viewer has painted, since the frame is the composer's own image. It is
        // released before the next round, which gives other threads a turn.
        const std::scoped_lock lock(compositionLock);
        const SQImage& frame = composeFrame(t);
        if (viewer)
            viewer->showFrame(t, frame);
    } while (ruler.cursor() != t && !renderHold);
}

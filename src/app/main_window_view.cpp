/*
 * Keeps the ruler, the panes and the scroll bar in step when the visible time changes. Zooming and
 * scrolling set the ruler first and then call refresh, which repaints both panes and lets a
 * running drag follow. At the edge of the pane a drag starts a thread that does no scrolling
 * itself: it posts commands at a fixed interval, and autoScrollStep moves the view or ends the
 * thread.
 */
#include "app/main_window.h"

#include "app/view_rules.h"
#include "core/commands.h"

#include <QComboBox>

namespace {

constexpr std::chrono::milliseconds autoScrollInterval(100);

} // namespace

void SQMainWindow::setZoom(int index)
{
    const int rate = settings.wholeRate();
    zoomBox->setCurrentIndex(index);
    // The end is worked out from the clips alone, whereas updateProjectEnd also passes in the
    // present end.
    ruler.setScale(rate, secondsPerUnitOf(index, settings.frameRate), projectEndFor(lastClipEnd()));
    if (index == widestZoom)
        ruler.setVisibleStart(SQTimecode(rate));
    refresh();
}

void SQMainWindow::scrollTo(SQTimecode visibleStart)
{
    ruler.setVisibleStart(visibleStart);
    refresh();
}

void SQMainWindow::handleScroll(SQTimeScrollBar::Event event, int seconds)
{
    using enum SQTimeScrollBar::Event;
    const SQTimeScale scale = ruler.scale();
    // Set before scrollTo paints, so the views are painted with the flag on while the thumb moves,
    // and once more with it off when it is released.
    setScrolling(event == thumbTracking);
    switch (event) {
    // The "::" is needed: the enumerators of the same names hide the functions here.
    case lineLeft: scrollTo(::lineLeft(scale)); break;
    case lineRight: scrollTo(::lineRight(scale, ruler.projectEnd)); break;
    case pageLeft: scrollTo(::pageLeft(scale)); break;
    case pageRight: scrollTo(::pageRight(scale, ruler.projectEnd, ruler.width())); break;
    case thumbTracking:
    case thumbReleased: scrollTo(SQTimecode(0, 0, seconds, 0, scale.rate())); break;
    }
}

void SQMainWindow::setScrolling(bool scrolling)
{
    videoPane.trackSet.scrolling = audioPane.trackSet.scrolling = scrolling;
}

void SQMainWindow::setCursorTime(SQTimecode time)
{
    ruler.setCursor(time);
    videoPane.updateCursor();
    audioPane.trackSet.updateCursorLines();
}

SQTimecode SQMainWindow::lastClipEnd() const
{
    return std::max(videoPane.trackSet.endTime(), audioPane.trackSet.endTime());
}

void SQMainWindow::updateProjectEnd()
{
    ruler.projectEnd = projectEndFor(lastClipEnd(), ruler.projectEnd);
    updateScrollRange();
}

void SQMainWindow::updateScrollRange()
{
    const SQTimeScale scale = ruler.scale();
    // Whole seconds, rounded down. At a rate of 25, a view of 20 frames gives 0, which is raised
    // to 1 below so that the bar still has a page.
    const auto seconds = [&](SQTimecode time) { return time.frameCount() / scale.rate(); };
    timeScrollBar.showRange(seconds(scale.visibleStart),
                            std::max(seconds(scale.visibleEnd - scale.visibleStart), 1),
                            seconds(ruler.projectEnd));
}

// After a scroll or a zoom.
void SQMainWindow::refresh()
{
    envelopeDrag = false; // its handle is no longer under the pointer
    updateScrollRange();
    videoPane.trackSet.paint(SQTrackSet::Repaint::everything);
    audioPane.trackSet.paint(SQTrackSet::Repaint::everything);
    // The tracks have moved beneath a pointer that may be resting, so the place of the dragged
    // clip is found again.
    if (drag.state == SQDragState::dragPlacing || drag.state == SQDragState::dragMoving)
        trackDrag();
}

void SQMainWindow::startAutoScroll()
{
    if (autoScrollThread.isRunning() ||
        (drag.state != SQDragState::dragMoving && drag.state != SQDragState::dragCursor))
        return;
    const bool forward = isInAutoScrollZone(lastPointer.x(), videoPane.width(), true);
    // At time zero there is nothing further back, so no thread is started.
    const bool back = isInAutoScrollZone(lastPointer.x(), videoPane.width(), false) &&
                      ruler.scale().visibleStart.frameCount() > 0;
    if (!forward && !back)
        return;
    // Clears the post of the last stop, which would end the new thread at its first wait.
    autoScrollStop.reset();
    autoScrollThread.start([this, forward] {
        // The wait is both the clock and the way to stop: it times out for the next step and
        // succeeds once stopAutoScroll posts. The direction is fixed for the whole run.
        while (!autoScrollStop.waitFor(autoScrollInterval))
            postCommand(forward ? Command::autoScrollForward : Command::autoScrollBack);
    });
}

void SQMainWindow::autoScrollStep(int command)
{
    if (!autoScrollThread.isRunning()) // posted just before the stop
        return;
    const bool forward = command == Command::autoScrollForward;
    const SQTimeScale scale = ruler.scale();
    const SQTimecode start = forward ? lineRight(scale, ruler.projectEnd) : lineLeft(scale);
    // The start stays the same once the view has reached its end on that side.
    if (start == scale.visibleStart ||
        !isInAutoScrollZone(lastPointer.x(), videoPane.width(), forward)) {
        stopAutoScroll();
        return;
    }
    setScrolling(true);
    scrollTo(start);
    // The pointer may be resting, so no move event would carry the cursor along; clips being moved
    // are followed by refresh.
    if (drag.state == SQDragState::dragCursor)
        setCursorTime(pointerTime());
}

void SQMainWindow::stopAutoScroll()
{
    // Has to come before the wait, which would otherwise not return.
    autoScrollStop.post();
    autoScrollThread.wait();
    if (videoPane.trackSet.scrolling) {
        setScrolling(false);
        refresh();
    }
}

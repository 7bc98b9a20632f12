/*
 * Translates Qt's slider actions into the time line's scroll events and shows the visible part of
 * the project as the thumb. User input goes out through the handler, with the position Qt
 * proposes, and showRange() sets the bar from the view.
 */
#include "app/time_scroll_bar.h"

#include "platform/window_id.h"

namespace {

constexpr int windowId = 16504;
constexpr int barHeight = 15;

SQTimeScrollBar::Event eventOf(int action, bool thumbHeld)
{
    using enum SQTimeScrollBar::Event;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return lineLeft;
    case QAbstractSlider::SliderSingleStepAdd: return lineRight;
    case QAbstractSlider::SliderPageStepSub: return pageLeft;
    case QAbstractSlider::SliderPageStepAdd: return pageRight;
    // A move while the thumb is not held, such as one by the mouse wheel, counts as a finished
    // one.
    default: return thumbHeld ? thumbTracking : thumbReleased;
    }
}

} // namespace

SQTimeScrollBar::SQTimeScrollBar() : QScrollBar(Qt::Horizontal)
{
    withId(windowId, this);
    setFixedHeight(barHeight);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void SQTimeScrollBar::setHandler(std::function<void(Event, int)> handler)
{
    // Qt emits this after it has set the slider position and before it changes the value, so
    // sliderPosition() is the place asked for.
    connect(this, &QScrollBar::actionTriggered, this, [this, handler](int action) {
        handler(eventOf(action, isSliderDown()), sliderPosition());
    });
    // Letting go need not trigger an action, so the end of a drag is reported from here.
    connect(this, &QScrollBar::sliderReleased, this,
            [this, handler] { handler(Event::thumbReleased, sliderPosition()); });
}

void SQTimeScrollBar::showRange(int startSeconds, int visibleSeconds, int endSeconds)
{
    // An update during a drag would pull the thumb from under the mouse.
    if (isSliderDown())
        return;
    // The range comes first because setValue() clamps to it. With 30 of 100 seconds visible the
    // maximum is 70, but a start of 80 raises it to 80.
    setRange(0, std::max(endSeconds - visibleSeconds, startSeconds));
    setPageStep(visibleSeconds);
    setValue(startSeconds);
}

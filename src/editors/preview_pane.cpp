/*
 * Keeps the current tick of a preview and moves it by slider or by timer. Both ways end in
 * moveTo(), which stores the tick before it calls onMoved, so that the owner reads the new value
 * from tick(). The button's command starts or stops the animation, and onPlaying tells the owner
 * of each change.
 */
#include "editors/preview_pane.h"

#include "controls/buttons.h"
#include "editors/editor_controls.h"
#include "editors/layouts.h"
#include "platform/window_id.h"

#include <QLabel>
#include <QSlider>

namespace {

namespace Id {
enum : int { pane = 19004, buttonHolder = 19005, time = 19006, button = 19007, slider = 19008 };
} // namespace Id

enum Bitmap : int { play = 13091, playPressed = 13092, stop = 13093, stopPressed = 13094 };

} // namespace

SQEditorPreviewPane::SQEditorPreviewPane(std::function<void()> onMoved,
                                         std::function<void(bool)> onPlaying)
    : onMoved(std::move(onMoved)), onPlaying(std::move(onPlaying)), time(makeTimeLabel(Id::time)),
      button(new SQBitmapButton(*this, Id::button)), slider(makePreviewSlider(Id::slider))
{
    withId(Id::pane, this);
    asColumn(this, {time, asRow(makeHolder(Id::buttonHolder), {button, slider})});
    button->setFaces(Bitmap::play, Bitmap::playPressed);

    animation.setInterval(animationStep);
    animation.setTimerType(Qt::PreciseTimer);
    connect(&animation, &QTimer::timeout, [this] { advanceAnimation(); });
    // During an animation moveTo() itself sets the slider, so its signal is ignored then;
    // otherwise one step would report twice.
    connect(slider, &QSlider::valueChanged, [this](int tick) {
        if (!animation.isActive())
            moveTo(tick);
    });
}

bool SQEditorPreviewPane::handleCommand(int)
{
    if (animation.isActive())
        stopAnimation();
    else
        playAnimation();
    return true;
}

void SQEditorPreviewPane::playAnimation()
{
    // The timer has to run before moveTo(0), so that the slider's jump back to the start is not
    // taken for a move by the user.
    animation.start();
    showPlaying(true);
    moveTo(0);
}

void SQEditorPreviewPane::advanceAnimation()
{
    // The last tick stays on show for one more interval; the timeout after it stops the animation
    // without moving the tick.
    if (currentTick < lastPreviewTick)
        moveTo(currentTick + 1);
    else
        stopAnimation();
}

void SQEditorPreviewPane::stopAnimation()
{
    // May also be called when nothing is playing, as the editor does on closing; onPlaying(false)
    // is sent in that case too.
    animation.stop();
    showPlaying(false);
}

void SQEditorPreviewPane::showPlaying(bool playing)
{
    button->setFaces(playing ? Bitmap::stop : Bitmap::play,
                     playing ? Bitmap::stopPressed : Bitmap::playPressed);
    onPlaying(playing);
}

void SQEditorPreviewPane::moveTo(int tick)
{
    currentTick = tick;
    // While the user holds the slider the animation goes on without pulling it out of the hand.
    if (!slider->isSliderDown())
        slider->setValue(tick);
    onMoved();
}

/*
 * Turns times into progress values and passes a clip's frame through its effects in list order,
 * and through its path. Each step copies the frame to scratch and writes its result back into the
 * frame, so the next one builds on it. The two images must therefore be different ones.
 */
#include "render/effect_chain.h"

#include "core/image.h"

namespace {

int progressOf(SQTimecode elapsed, SQTimecode duration, double progressEnd)
{
    // Without a whole millisecond of duration the progress stays at 0, which also avoids a
    // division by zero.
    if (duration.wholeMilliseconds() == 0)
        return 0;
    // With an end value of 1000, 500 ms into a duration of 2000 ms give 250.
    const double progress = elapsed.milliseconds() * (progressEnd / duration.milliseconds());
    return static_cast<int>(std::clamp(progress, 0.0, progressEnd));
}

} // namespace

std::optional<int> effectProgress(SQTimecode effectStart, SQTimecode effectEnd, SQTimecode intoClip)
{
    // Both ends belong to the window, so an effect also reaches its full progress.
    if (intoClip < effectStart || intoClip > effectEnd)
        return std::nullopt;
    return progressOf(intoClip - effectStart, effectEnd - effectStart, SQ_EFFECT_END);
}

int transitionProgress(const SQObject& transition, SQTimecode t)
{
    return progressOf(transition.localTime(t), transition.length, SQ_TRANSITION_END);
}

void applyEffects(const SQObject& clip, SQImage& frame, SQTimecode t, SQImage& scratch)
{
    for (const auto& effect : clip.effects) {
        const auto progress =
            effectProgress(effect->effectStart, effect->effectEnd, t - clip.start);
        if (!effect->hasVideo || !progress)
            continue;
        copyImage(frame, scratch);
        // Pixels that the effect does not write come out white.
        fillImage(frame, Colors::white);
        const std::scoped_lock lock(*effect);
        effect->generateVideoEffect(scratch, frame, *progress);
    }
}

void applyPath(const SQObject& clip, SQImage& frame, SQTimecode t, SQImage& scratch,
               SQColor uncovered)
{
    if (!clip.path)
        return;
    const double width = clip.module->frameWidth();
    const double height = clip.module->frameHeight();
    // A module may report no size; the factors are then 1. Otherwise a 320 pixel wide frame of a
    // 640 pixel wide picture gives 0.5.
    const bool hasSize = width != 0 && height != 0;
    copyImage(frame, scratch);
    fillImage(frame, uncovered);
    const std::scoped_lock lock(*clip.path);
    clip.path->generatePath(scratch, frame, progressOf(t - clip.start, clip.length, SQ_EFFECT_END),
                            hasSize ? frame.width / width : 1.0,
                            hasSize ? frame.height / height : 1.0);
}

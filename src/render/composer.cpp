/*
 * Builds the output picture from the bottom up: the two rolls, alone or mixed by a transition,
 * then the overlay tracks in their order. The three images change roles on the way, and one whose
 * picture is not needed at a step serves as its scratch. A clip's module stays locked from the
 * fetching of its frame until its effects and path are done, and for an overlay until the
 * smoothing.
 */
#include "render/composer.h"

#include "core/globals.h"
#include "plugins/transition_module.h"
#include "render/effect_chain.h"
#include "render/keying.h"

#include <utility>

namespace {

// The effects work on the picture where the clip has it; only their result is moved by the path.
void applyEffectsAndPath(const SQObject& clip, SQImage& frame, SQTimecode t, SQImage& scratch,
                         SQColor uncovered = backgroundColor)
{
    applyEffects(clip, frame, t, scratch);
    applyPath(clip, frame, t, scratch, uncovered);
}

} // namespace

bool SQComposer::resizeImages(QSize size)
{
    // outImage can speak for all three images, as they are only ever replaced together. Its width
    // is compared with the padded one, since that is the width it was given.
    if (outImage.width == paddedWidth(size.width()) &&
        std::cmp_equal(outImage.height, size.height()))
        return true;
    // All three are allocated before the first is replaced, so a failure at the third still leaves
    // a matching old set.
    SQImageBuffer resized[3];
    for (SQImageBuffer& image : resized) {
        if (!allocImage(size.width(), size.height(), image))
            return false;
    }
    imageA = std::move(resized[0]);
    imageB = std::move(resized[1]);
    outImage = std::move(resized[2]);
    return true;
}

const SQImage& SQComposer::composeFrame(std::span<const std::unique_ptr<SQTrack>> tracks,
                                        SQTimecode t)
{
    if (!outImage.pixels)
        return outImage;
    const SQClip a = tracks[VideoTrack::va]->findObjectAt(t);
    const SQClip b = tracks[VideoTrack::vb]->findObjectAt(t);
    if (const SQClip transition = tracks[VideoTrack::fx]->findObjectAt(t))
        mixRolls(a.get(), b.get(), *transition, t);
    else
        renderRoll(b ? b.get() : a.get(), t, outImage, imageA);

    for (const auto& track : tracks.subspan(VideoTrack::firstOverlay)) {
        if (const SQClip clip = track->findObjectAt(t))
            addOverlay(*clip, t);
    }
    return outImage;
}

const SQImage& SQComposer::rawFrame(const SQObject* clip, SQTimecode t)
{
    if (!imageA.pixels)
        return imageA;
    fillImage(imageA, backgroundColor);
    if (clip) {
        const std::scoped_lock lock(*clip->module);
        // postProcessFrame() is left out here, so the letters of a title come unsmoothed.
        clip->module->getFrameAt(clip->localTime(t), imageA, decodeBuffer);
    }
    return imageA;
}

void SQComposer::renderRoll(const SQObject* clip, SQTimecode t, SQImage& image, SQImage& scratch)
{
    // A module may leave the frame as it came or draw over it, so it must not find an older
    // picture there.
    fillImage(image, backgroundColor);
    if (!clip)
        return;
    const std::scoped_lock lock(*clip->module);
    clip->module->getFrameAt(clip->localTime(t), image, decodeBuffer);
    // A roll has only the background beneath it, so it can be smoothed at once and before its
    // effects.
    clip->module->postProcessFrame(image);
    applyEffectsAndPath(*clip, image, t, scratch);
}

void SQComposer::mixRolls(const SQObject* a, const SQObject* b, const SQObject& transition,
                          SQTimecode t)
{
    // outImage is free as scratch until both rolls are done. After the mixing, imageA takes that
    // part for the transition's own effects.
    renderRoll(a, t, imageA, outImage);
    renderRoll(b, t, imageB, outImage);

    // The result never depends on the frame that was composed before.
    fillImage(outImage, backgroundColor);
    const std::scoped_lock lock(*transition.module);
    if (auto* module = transition.moduleAs<SQTransitionModule>()) {
        module->generateTransition(transition.settings(), transitionProgress(transition, t), imageA,
                                   imageB, outImage);
    }
    applyEffectsAndPath(transition, outImage, t, imageA);
}

// A title is smoothed only after the keying, against what then lies beneath it. What a path moves
// the picture away from is keyed out like the picture's own key colour, so the tracks beneath show
// there whatever the key.
void SQComposer::addOverlay(SQObject& clip, SQTimecode t)
{
    // Stored in the clip itself, so the defaults are worked out once and later frames find them
    // set.
    if (clip.overlay.keyMode == SQOverlaySettings::notSet)
        clip.overlay = defaultOverlaySettings(backgroundColor);
    fillImage(imageA, backgroundColor);
    // Held through the smoothing at the end, which needs the module as this frame left it.
    const std::scoped_lock lock(*clip.module);
    clip.module->getFrameAt(clip.localTime(t), imageA, decodeBuffer);
    applyEffectsAndPath(clip, imageA, t, imageB, uncoveredColor(clip.overlay, backgroundColor));
    // For a clip from 2000 to 5000 ms, the moment 2500 gives 500 ms since the start and 2500 ms to
    // the end.
    keyOverlay(clip.overlay, {(t - clip.start).milliseconds(), (clip.end - t).milliseconds()},
               imageA, outImage);
    clip.module->postProcessFrame(outImage);
}

/*
 * Makes the small pictures that stand for modules in the browser. A page's sample pictures are
 * loaded once, when its SQPagePictures is made, and thumbnailOf then lets a module draw its effect
 * on them at the position of the sweep. Modules that draw nothing get one of the loaded icons.
 * Advancing the sweep between calls is what makes the thumbnails move.
 */
#include "browser/thumbnails.h"

#include "plugins/effect_module.h"
#include "plugins/path_module.h"
#include "plugins/picture_reader.h"
#include "plugins/transition_module.h"

namespace {

SQThumbnail sample(const std::string& file, const std::string& eightBitFile)
{
    auto picture = blankThumbnail();
    readSamplePicture(file, eightBitFile, *picture);
    return picture;
}

SQThumbnail icon(const std::string& file)
{
    return sample(file, file);
}

// The callers rely on the counts and the order: there is at least one picture, transitions have
// two, and the sound icon comes last where there are icons.
std::vector<SQThumbnail> picturesOf(BrowserPage page)
{
    const std::string soundIcon = "prvsound.bmp";
    switch (page) {
    case BrowserPage::transitions:
        return {sample("trnsml_a.bmp", "8vasml.bmp"), sample("trnsml_b.bmp", "8vbsml.bmp")};
    case BrowserPage::effects: return {sample("vfxsml.bmp", "8fxsml.bmp")};
    case BrowserPage::paths: return {sample("vptsml.bmp", "8ptsml.bmp")};
    case BrowserPage::importExport: // in the order of SQ_ICON_*
        return {icon("prvmovie.bmp"), icon("prvanim.bmp"), icon(soundIcon)};
    case BrowserPage::drives:
    case BrowserPage::library: break;
    }
    return {icon(soundIcon)};
}

// The result is an index into the icons, so missing information or an unknown category becomes the
// sound icon instead of reaching past the end.
int iconOf(SQModule& module)
{
    const auto info = module.moduleInfo();
    const bool known =
        info && (info->category == SQ_ICON_MOVIE || info->category == SQ_ICON_ANIMATION);
    return known ? info->category : SQ_ICON_SOUND;
}

} // namespace

// The buffer is new on each call, so the caller can draw into it before sharing it as an
// SQThumbnail.
std::shared_ptr<SQImageBuffer> blankThumbnail()
{
    return std::make_shared<SQImageBuffer>(thumbnailSize.width(), thumbnailSize.height());
}

// Turning on arrival keeps the step within 0 to 20: from 19 it goes to 20 and the direction flips,
// so the next step is 19 again.
void SQSweep::advance()
{
    step += direction;
    if (isAtTurn())
        direction = -direction;
}

SQPagePictures::SQPagePictures(BrowserPage page) : pictures(picturesOf(page)) {}

SQThumbnail SQPagePictures::thumbnailOf(SQModule& module, const SQSweep& sweep) const
{
    // A default-made SQPagePictures is empty, so a page's pictures must have been assigned before
    // this.
    const SQImage& first = *pictures.front();
    const auto result = blankThumbnail();
    if (auto* transition = dynamic_cast<SQTransitionModule*>(&module))
        transition->generateTransition({}, sweep.progress(SQ_TRANSITION_END), first, *pictures[1],
                                       *result);
    else if (auto* effect = dynamic_cast<SQVideoEffectModule*>(&module))
        effect->generateVideoEffect(first, *result, sweep.progress(SQ_EFFECT_END));
    else if (auto* path = dynamic_cast<SQPathModule*>(&module))
        path->generatePath(first, *result, sweep.progress(SQ_EFFECT_END), 1.0, 1.0);
    else
        return pictures[iconOf(module)];
    return result;
}

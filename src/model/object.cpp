/*
 * Builds clips around a plug-in module and keeps the two in step. Settings and project format
 * reach the module under its lock, while times, envelope and effect windows are converted in the
 * clip itself. New settings raise needsDrawing, which drawingRevision() turns into a number that a
 * track's layout compares.
 */
#include "model/object.h"

#include "plugins/import_module.h"
#include "plugins/module_factory.h"

#include <algorithm>

namespace {

std::uint32_t flagsOf(const SQModule& module)
{
    return (module.hasVideo ? SQObject::videoFlag : 0u) |
           (module.hasAudio ? SQObject::audioFlag : 0u) |
           (module.onTransitionTrack ? SQObject::transitionFlag : 0u);
}

std::unique_ptr<SQModule> openAgain(SQModule& module)
{
    constexpr auto noMediaFile = " ";
    auto* import = dynamic_cast<SQImportModule*>(&module);
    if (!import)
        return createModule(module.sourceFile, module.moduleType);
    return createModule(import->isGenerator() ? noMediaFile : module.sourceFile, module.moduleType,
                        import->pluginFile);
}

} // namespace

// Members are initialised in the order of their declaration: name reads source before module takes
// it over, and flags and settingsBlock need module in place.
SQObject::SQObject(std::unique_ptr<SQModule> source)
    : name(source->name), module(std::move(source)), flags(flagsOf(*module)),
      settingsBlock(module->getSettings())
{
}

SQClip SQObject::make(std::unique_ptr<SQModule> module, const SQProjectSettings& project,
                      std::optional<Bytes> settings)
{
    auto clip = std::make_shared<SQObject>(std::move(module));
    if (settings)
        clip->setSettings(std::move(*settings));
    clip->setProjectFormat(project);
    // The assignment leaves the end as it was; setFrameRate() brings the length to the project's
    // rate and derives the end.
    clip->length = clip->module->defaultLength;
    clip->setFrameRate(project.wholeRate());
    return clip;
}

SQOverlaySettings SQObject::currentOverlay() const
{
    const std::scoped_lock lock(*module);
    return overlay;
}

SQClip SQObject::copy(const SQProjectSettings& project) const
{
    auto ownModule = openAgain(*module);
    if (!ownModule)
        return nullptr;
    auto clip = std::make_shared<SQObject>(std::move(ownModule));
    static_cast<SQClipTimes&>(*clip) = *this;
    clip->name = name;
    clip->flags = flags;
    clip->overlay = currentOverlay();
    clip->envelope = hasAudio() ? envelope : std::nullopt;
    if (!settingsBlock.empty())
        clip->setSettings(settingsBlock);
    // Comes after the copying, as it re-times the times and envelope taken over above.
    clip->setProjectFormat(project);
    return clip;
}

void SQObject::setProjectFormat(const SQProjectSettings& project)
{
    if (const int rate = project.wholeRate(); rate > 0) {
        // The old rate is read from length, so this must precede setFrameRate(), after which the
        // factor would be 1.
        if (envelope)
            retimeEnvelope(*envelope, length.wholeRate(), rate);
        setFrameRate(rate);
        for (const auto& effect : effects) {
            effect->effectStart.setFrameRate(rate);
            effect->effectEnd.setFrameRate(rate);
        }
    }
    const std::scoped_lock lock(*module);
    module->setProjectFormat(project);
}

void SQObject::setSettings(Bytes block)
{
    const std::scoped_lock lock(*module);
    settingsBlock = std::move(block);
    module->setSettings(settingsBlock);
    needsDrawing = true;
}

const Bytes& SQObject::settings() const
{
    return settingsBlock;
}

bool SQObject::addEffect(std::unique_ptr<SQVideoEffectModule>& effect)
{
    if (effects.size() >= mostEffects)
        return false;
    effects.push_back(std::move(effect));
    return true;
}

std::unique_ptr<SQVideoEffectModule> SQObject::removeEffect(const SQVideoEffectModule& effect)
{
    const auto entry = std::ranges::find(effects, &effect, [](auto& held) { return held.get(); });
    if (entry == effects.end())
        return nullptr;
    // Moved out first, since erasing the entry would destroy the effect.
    auto removed = std::move(*entry);
    effects.erase(entry);
    return removed;
}

std::uint64_t SQObject::drawingRevision()
{
    static std::uint64_t lastRevision = 0;
    // Reads and clears the request in one step, so that one set meanwhile by another thread isn't
    // lost. If clips A and B get 1 and 2, A gets 3 after a change, and its second track reads 3
    // again.
    if (needsDrawing.exchange(false))
        revision = ++lastRevision;
    return revision;
}

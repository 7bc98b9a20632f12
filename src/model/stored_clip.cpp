/*
 * Turns a clip into a record and brings a clip back to what a record says. Where there is no clip
 * yet, openClip() makes one and restoreClip() then fills it in; an existing clip needs only
 * restoreClip(). Restoring reuses what fits: settings and times are passed on only where they
 * differ, and path and effect modules are matched by file.
 */
#include "model/stored_clip.h"

#include "platform/trace.h"
#include "plugins/import_module.h"
#include "plugins/module_factory.h"

namespace {

void traceLeftOut(const std::string& file)
{
    trace("Left out, because it cannot be opened: " + file);
}

// One of the spare modules if it is of that library, else a new one.
template <typename Module>
std::unique_ptr<Module> moduleFor(const std::string& file, std::span<std::unique_ptr<Module>> spare)
{
    // Moving a module out leaves null in its slot, so two entries for the same file never get the
    // same module.
    for (auto& module : spare) {
        if (module && module->sourceFile == file)
            return std::move(module);
    }
    auto module = createModule<Module>(file);
    if (!module)
        traceLeftOut(file);
    return module;
}

// Values of another size are from another version of the plug-in.
void restoreValues(Bytes& values, const Bytes& stored)
{
    if (stored.size() == values.size())
        values = stored;
}

void restorePath(SQObject& clip, const std::optional<SQPathEntry>& entry)
{
    // The move empties clip.path, so without an entry the clip ends up with no path, and an unused
    // module goes with spare.
    auto spare = std::move(clip.path);
    if (entry)
        clip.path = moduleFor<SQPathModule>(entry->file, {&spare, 1});
    if (!clip.path)
        return;
    clip.path->path = entry->path.value_or(clip.path->path);
    restoreValues(clip.path->savedValues, entry->values);
}

void restoreEffects(SQObject& clip, const std::vector<SQEffectEntry>& entries)
{
    // The chain is rebuilt in the record's order; modules that no entry claims are destroyed with
    // spare.
    auto spare = std::exchange(clip.effects, {});
    for (const SQEffectEntry& entry : entries) {
        auto effect = moduleFor<SQVideoEffectModule>(entry.file, spare);
        if (!effect)
            continue;
        effect->effectStart = entry.start;
        effect->effectEnd = entry.end;
        restoreValues(effect->values, entry.values);
        clip.addEffect(effect);
    }
}

// A still or a generator is as long as its clip. A media file keeps its own length.
void tellSourceItsLength(const SQObject& clip)
{
    auto* import = clip.moduleAs<SQImportModule>();
    if (import && ((import->mediaInfo().flags & SQ_MEDIA_STRETCHABLE) || import->isGenerator()))
        import->setMediaLength(static_cast<std::uint32_t>(clip.length.wholeMilliseconds()));
}

} // namespace

SQClipSource sourceOf(const SQObject& clip)
{
    // Only an import module has a pluginFile; for other modules the cast gives null and the name
    // stays empty.
    const auto* import = clip.moduleAs<SQImportModule>();
    return {clip.module->moduleType, clip.module->sourceFile, import ? import->pluginFile : ""};
}

SQClipRecord recordOf(const SQObject& clip)
{
    SQClipRecord record;
    static_cast<SQClipTimes&>(record) = clip;
    record.source = sourceOf(clip);
    record.flags = clip.flags;
    record.name = clip.name;
    record.settings = clip.settings();
    record.locked = clip.locked;
    // Copied under the module's lock, because the composer may be filling in defaults at that
    // moment.
    record.overlay = clip.currentOverlay();
    record.envelope = clip.envelope;
    if (clip.path)
        record.path = {clip.path->sourceFile, clip.path->path, clip.path->savedValues};
    for (const auto& effect : clip.effects)
        record.effects.push_back(
            {effect->sourceFile, effect->effectStart, effect->effectEnd, effect->values});
    return record;
}

SQClip openClip(const SQClipSource& source, const SQProjectSettings& project)
{
    if (auto module = createModule(source.file, source.type, source.importPlugin))
        return SQObject::make(std::move(module), project);
    traceLeftOut(source.file);
    return nullptr;
}

void restoreClip(SQObject& clip, const SQClipRecord& record)
{
    // Equal settings are not sent again, since setSettings() would ask for a redraw. An empty
    // block leaves the module's settings alone.
    if (!record.settings.empty() && record.settings != clip.settings())
        clip.setSettings(record.settings);
    if (!clip.hasTimesOf(record)) {
        static_cast<SQClipTimes&>(clip) = record;
        // Reads the clip's length, so it must follow the assignment.
        tellSourceItsLength(clip);
    }
    clip.flags = record.flags;
    clip.name = record.name;
    clip.locked = record.locked;
    clip.overlay = record.overlay;
    clip.envelope = record.envelope;
    restorePath(clip, record.path);
    restoreEffects(clip, record.effects);
}

/*
 * Opens the modal editor that fits a clip or a module and carries its outcome back. For
 * transitions and titles the settings block is collected first, and the clip is written only once
 * there is a block to store. Overlays, effects and paths go to a dialog whose edit() does the
 * storing and gives the answer. The tryOut overloads run editors on a bare module and fetch no
 * result from them.
 */
#include "editors/editors.h"

#include "core/workers.h"
#include "editors/effect_dialog.h"
#include "editors/effect_editor.h"
#include "editors/overlay_dialog.h"
#include "editors/path_dialog.h"
#include "editors/path_editor.h"
#include "editors/title_editor.h"
#include "editors/transition_editor.h"
#include "plugins/transition_module.h"
#include "render/host_record.h"

namespace {

// Clip and settings are both null when a module is merely tried out. The host record starts out
// zeroed, so a field that fillHostRecord leaves alone is zero and not garbage.
void runOwnDialog(QWidget* owner, SQTransitionModule& module, const SQObject* clip, Bytes* settings)
{
    SQHostRecord host{};
    fillHostRecord(host, clip);
    module.customTransitionConfig(owner, settings, host);
}

// None when the user cancels, which a plug-in's own dialog does not tell.
std::optional<Bytes> editedSettings(QWidget* owner, const SQObject& clip, SQVideoPane& videoPane)
{
    if (auto& module = *clip.moduleAs<SQTransitionModule>(); module.hasCustomConfig()) {
        // The plug-in's dialog writes into this copy; the clip keeps its own block until
        // editTransition stores the result.
        Bytes settings = clip.settings();
        runOwnDialog(owner, module, &clip, &settings);
        return settings;
    }
    SQTransitionEditor editor(owner, clip, videoPane);
    editor.runModal();
    return editor.isAccepted() ? std::optional(editor.settings()) : std::nullopt;
}

SQTitle newTitle(const SQProjectSettings& project)
{
    return defaultTitle(project.pictureWidth, project.pictureHeight);
}

// An animated title lasts as long as its animation, as far as the next clip leaves room.
void retimeTitle(SQObject& clip, const SQProjectSettings& project, const SQObject* nextClip)
{
    {
        // The module is locked for this one call; the inner block ends the lock before the lengths
        // are worked out.
        const std::scoped_lock use(*clip.module);
        clip.module->setProjectFormat(project);
    }
    if (!clip.module->canResize())
        clip.length = clip.module->defaultLength;
    if (nextClip) {
        // One frame is left before the next clip: with starts at frames 100 and 150, the length is
        // at most 150 - 100 - 1 = 49 frames. A shorter clip is not stretched.
        const SQTimecode oneFrame(1, project.wholeRate());
        clip.length = std::min(clip.length, nextClip->start - clip.start - oneFrame);
    }
    clip.inPoint = SQTimecode(project.wholeRate());
    // The position stays the same; the call comes last so that moveTo runs with the new length and
    // in point.
    clip.moveTo(clip.start);
}

} // namespace

bool editTransition(QWidget* owner, SQObject& clip, SQVideoPane& videoPane)
{
    // Empty only after a cancel in the built-in editor. After a plug-in's own dialog the block is
    // stored and the answer is true, even if nothing was altered.
    auto settings = editedSettings(owner, clip, videoPane);
    if (!settings)
        return false;
    clip.setSettings(std::move(*settings));
    return true;
}

bool editOverlay(QWidget* owner, SQObject& clip, SQVideoPane& videoPane)
{
    return SQOverlayDialog(owner, clip, videoPane).edit();
}

bool editTitle(QWidget* owner, const SQProjectSettings& project, SQObject& clip,
               const SQObject* nextClip)
{
    // A clip whose block cannot be read as a title starts from the default title in the project's
    // picture size.
    const SQTitle title = readTitleBlock(clip.settings()).value_or(newTitle(project));
    auto block = SQTitleEditor(owner, project, title).edit();
    if (!block)
        return false;
    clip.setSettings(std::move(*block));
    retimeTitle(clip, project, nextClip);
    return true;
}

std::optional<Bytes> editNewTitle(QWidget* owner, const SQProjectSettings& project)
{
    return SQTitleEditor(owner, project, newTitle(project)).edit();
}

bool editEffects(QWidget* owner, const SQProjectSettings& project, SQObject& clip,
                 const SQModuleList& effectList)
{
    return SQVideoEffectDialog(owner, project, clip, effectList).edit();
}

bool editPath(QWidget* owner, const SQProjectSettings& project, SQObject& clip,
              const SQModuleList& pathList)
{
    return SQPathDialog(owner, project, clip, pathList).edit();
}

void tryOut(QWidget* owner, SQTransitionModule& module)
{
    if (module.hasCustomConfig()) {
        // Lives to the end of this branch, and so for as long as the modal dialog runs.
        const SQWorkerHold hold;
        runOwnDialog(owner, module, nullptr, nullptr);
    } else {
        SQTransitionEditor(owner, module).runModal();
    }
}

void tryOut(QWidget* owner, SQVideoEffectModule& module)
{
    // Without a clip the editor leaves out the start and end fields. Calling runModal() instead of
    // edit() means that the settings are not written back into the module.
    SQVideoEffectEditor(owner, module, {}).runModal();
}

void tryOut(QWidget* owner, SQPathModule& module)
{
    SQPathEditor(owner, module, {}).runModal();
}

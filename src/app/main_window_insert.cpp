/*
 * Builds new clips, effects and paths and hands them to the pointer. Media files, titles and
 * dropped modules are made into clips or modules inside the drag state, and beginDrag then records
 * the undo entry and starts the drag. Nothing stands on a track until commitDrag, so a cancelled
 * insertion leaves the tracks unchanged.
 */
#include "app/main_window.h"

#include "controls/file_dialog.h"
#include "controls/settings_panel.h"
#include "core/commands.h"
#include "core/globals.h"
#include "core/texts.h"
#include "editors/editors.h"
#include "platform/resources.h"
#include "plugins/import_module.h"
#include "plugins/module_factory.h"

namespace {

constexpr int titleClipName = 17073;

} // namespace

void SQMainWindow::insertMedia(const std::string& importPlugin)
{
    std::vector<std::string> files;
    {
        // The block ends the pause before insertFiles goes on to the drag.
        const ToolPause pause(*this);
        files =
            SQFileDialog(this).openSeveral(appProfile.value(ProfileKey::insertedFile).value_or(""));
    }
    if (files.empty())
        return;
    appProfile.setValue(ProfileKey::insertedFile, files.front());
    insertFiles(files, importPlugin);
}

void SQMainWindow::insertPendingFiles()
{
    // Emptied as it is read, so the same request cannot be served twice.
    const SQPendingRequest request = std::exchange(pendingData, {});
    insertFiles(request.files, request.module);
}

void SQMainWindow::insertFiles(const std::vector<std::string>& files,
                               const std::string& importPlugin)
{
    // Without a plug-in named by the caller, the one preferred in the settings is used.
    const std::string plugin =
        importPlugin.empty() ? fieldText(settings.preferredImport) : importPlugin;
    for (const std::string& file : files) {
        auto module = createModule(file, ModuleType::importer, plugin);
        // Files that no module opens, or that have neither picture nor sound, are passed over
        // without ending the loop.
        if (!module || !(module->hasVideo || module->hasAudio))
            continue;
        const SQClip clip = SQObject::make(std::move(module), settings);
        // Cancelling skips this file alone: of three files with the second cancelled, two clips go
        // to the pointer.
        if (!askImportSettings(*clip))
            continue;
        if (clip->moduleAs<SQImportModule>()->isGenerator())
            clip->name = clip->module->moduleInfo()->name;
        drag.set.append(clip);
    }
    if (!drag.set.empty())
        beginDrag(SQDragState::dragPlacing, Text::undoInsert);
}

// False when the user cancels; a plug-in without settings asks nothing.
bool SQMainWindow::askImportSettings(SQObject& clip)
{
    // The clip must have an import module, as the pointer is not tested.
    const auto values = clip.moduleAs<SQImportModule>()->copyOfSettings();
    if (!values)
        return true;
    const ToolPause pause(*this);
    SQModuleSettingsDialog dialog(this, values->description(), true);
    dialog.runModal();
    if (dialog.isAccepted()) {
        // The clip is touched only after acceptance; until then the dialog works on the copy.
        const EditBracket bracket(*this);
        clip.setSettings(values->values());
        clip.needsDrawing = true;
    }
    return dialog.isAccepted();
}

void SQMainWindow::insertTitle()
{
    std::optional<Bytes> block;
    {
        const ToolPause pause(*this);
        // Destroyed before pause, so the changes are shown while the tools are still paused.
        const EditBracket bracket(*this);
        block = editNewTitle(this, settings);
    }
    auto module =
        block ? createModule(text(titleClipName).toStdString(), ModuleType::title) : nullptr;
    // Covers both a cancelled editor, which gives no block, and a module that could not be made.
    if (!module)
        return;
    drag.set.append(SQObject::make(std::move(module), settings, std::move(block)));
    beginDrag(SQDragState::dragPlacing, Text::undoInsert);
}

void SQMainWindow::takeDroppedModule(int command)
{
    const std::string file = std::exchange(pendingData, {}).module;
    if (command == Command::dropEffect) {
        drag.effect = createModule<SQVideoEffectModule>(file);
        // When no module can be made, the drag stays idle and no undo entry is recorded.
        if (drag.effect)
            beginDrag(SQDragState::dragEffect, Text::undoInsert);
    } else if (command == Command::dropPath) {
        drag.path = createModule<SQPathModule>(file);
        if (drag.path)
            beginDrag(SQDragState::dragPath, Text::undoInsert);
    } else if (auto transition = createModule(file, ModuleType::transition)) {
        // Any command other than the two above is taken to bring a transition.
        drag.set.append(SQObject::make(std::move(transition), settings));
        beginDrag(SQDragState::dragPlacing, Text::undoInsert);
    }
}

// Hands what the drag holds to the pointer.
void SQMainWindow::beginDrag(SQDragState state, int undoLabel)
{
    // What is to be dragged must already be in drag. The entry is kept there so that cancelDrag
    // can discard it.
    drag.undoEntry = recordUndo(undoLabel);
    drag.state = state;
    followPointer();
}

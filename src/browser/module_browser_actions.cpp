// What a double-click on an item of the browser does.

#include "browser/module_browser.h"

#include "browser/folder_listing.h"
#include "browser/item_view.h"
#include "core/commands.h"
#include "core/globals.h"
#include "core/record_bytes.h"
#include "editors/editors.h"
#include "output/player_window.h"
#include "plugins/effect_module.h"
#include "plugins/path_module.h"
#include "plugins/transition_module.h"

void SQModuleBrowser::openItem(const SQBrowserItem& item)
{
    switch (item.kind) {
    case ItemKind::importOrExport: chooseImportOrExport(*item.module); break;
    case ItemKind::file: play(item); break;
    case ItemKind::transition:
    case ItemKind::effect:
    // The posted number says nothing about the item, so whatever handles the command has to find
    // the item for itself.
    case ItemKind::path: postCommand(editModule); break;
    }
}

// The cast decides between the two: a module that is no SQImportModule counts as an exporter. Its
// name goes into the profile before the export command is posted, just as an importer's file goes
// into the request before its command.
void SQModuleBrowser::chooseImportOrExport(SQModule& module)
{
    const auto info = module.moduleInfo();
    if (!info)
        return;
    const auto* importer = dynamic_cast<SQImportModule*>(&module);
    if (!importer) {
        appProfile.setValue(ProfileKey::exportModule, fieldText(info->name));
        mainWindow.postCommand(Command::exportProject);
        return;
    }
    // The name is stored whatever the kind, though only media files and generators are inserted.
    pending = {{}, importer->pluginFile};
    if (info->kind == SQ_KIND_MEDIA_FILES || info->kind == SQ_KIND_GENERATOR)
        mainWindow.postCommand(info->kind == SQ_KIND_GENERATOR ? Command::insertGenerated
                                                               : Command::insertMedia);
}

void SQModuleBrowser::play(const SQBrowserItem& item)
{
    // While a folder is still being listed the worker is busy, and a double-click does nothing.
    if (worker.isBusy())
        return;
    const auto module = openMediaFile(item.file, item.importPlugin);
    if (!module || !module->canPlay())
        return;
    module->setProjectFormat(project);
    setPaused(true);
    // The player gets the module by reference, so the module is held here until the modal call has
    // returned.
    SQPlayerWindow(parentWidget(), *module, module->name).runModal();
    setPaused(false);
}

void SQModuleBrowser::editSelectedModule()
{
    const SQBrowserItem* item = items->selectedItem();
    if (!item || paused)
        return;
    // A waiting action could delete the items and their modules, so it is dropped before the
    // worker's end can run it.
    pendingAction = nullptr;
    // The animation draws with the same module, so it must have ended before the module is tried
    // out.
    worker.stopAndWait();

    setPaused(true);
    if (auto* transition = dynamic_cast<SQTransitionModule*>(item->module))
        tryOut(this, *transition);
    else if (auto* effect = dynamic_cast<SQVideoEffectModule*>(item->module))
        tryOut(this, *effect);
    else if (auto* path = dynamic_cast<SQPathModule*>(item->module))
        tryOut(this, *path);
    setPaused(false);
    startAnimation();
}

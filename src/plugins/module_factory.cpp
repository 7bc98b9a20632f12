/*
 * Turns a file name and a module type into a module that is already open and initialised, or null
 * if a step fails. An import names a media file, so it is tried under several names with one
 * plug-in; the other types that clips use go through the template in the header.
 */
#include "plugins/module_factory.h"

#include "platform/paths.h"
#include "plugins/effect_module.h"
#include "plugins/import_module.h"
#include "plugins/path_module.h"
#include "plugins/title_module.h"
#include "plugins/transition_module.h"

namespace {

std::unique_ptr<SQModule> createImportModule(const std::string& file, const std::string& pluginFile)
{
    auto module = std::make_unique<SQImportModule>(pluginFile);
    // The first name that opens ends the search, so the file as given comes before the media
    // library, and video before audio. For "c:\clips\a.avi" the second try is
    // "library\video\a.avi".
    const bool opened = module->open(file) || module->open(libraryPath(file, true)) ||
                        module->open(libraryPath(file, false));
    return opened && module->initialize() ? std::move(module) : nullptr;
}

} // namespace

std::unique_ptr<SQModule> createModule(const std::string& file, ModuleType type,
                                       const std::string& pluginFile)
{
    switch (type) {
    case ModuleType::importer: return createImportModule(file, pluginFile);
    case ModuleType::transition: return createModule<SQTransitionModule>(file);
    case ModuleType::title: return createModule<SQTitleModule>(file);
    case ModuleType::videoEffect: return createModule<SQVideoEffectModule>(file);
    case ModuleType::motionPath: return createModule<SQPathModule>(file);
    case ModuleType::exporter: break; // no clip holds one; the dialogs make their own
    }
    return nullptr;
}

std::string libraryPath(std::string_view file, bool video)
{
    return (video ? "library\\video\\" : "library\\audio\\") + fileNamePart(file);
}

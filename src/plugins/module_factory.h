#pragma once

#include "plugins/module.h"

#include <memory>

// An opened and initialised module, or null. file is the media file of an import, which is also
// looked for in the media library, and the library of the other types. pluginFile counts for
// imports only; empty means the default.
std::unique_ptr<SQModule> createModule(const std::string& file, ModuleType type,
                                       const std::string& pluginFile = {});

// The same for a class that is known: a transition, effect or path module.
template <typename Module>
std::unique_ptr<Module> createModule(const std::string& file)
{
    auto module = std::make_unique<Module>();
    return module->open(file) && module->initialize() ? std::move(module) : nullptr;
}

// Where the media library would hold a file of that name.
std::string libraryPath(std::string_view file, bool video);

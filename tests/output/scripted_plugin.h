#pragma once

#include "platform/dynamic_library.h"
#include "plugins/scripts.h"
#include "support/home.h"

// Puts one of the scripted plug-ins into the program folder and gives it its script.
template <typename Script>
void installScript(const std::string& plugin, Script* script)
{
    addTestPlugin(plugin);
    SQDynamicLibrary(plugin).find<decltype(setScript)>("setScript")(script);
}

#include "platform/dynamic_library.h"

#include "platform/paths.h"
#include "platform/trace.h"

#include <filesystem>

#include <dlfcn.h>

SQDynamicLibrary::SQDynamicLibrary(std::string_view name)
{
    std::error_code error;
    const auto path = std::filesystem::canonical(resolvePath(name), error);
    if (error || !is_regular_file(path, error))
        return;
    if (void* loaded = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE))
        handle.reset(loaded, dlclose);
    else
        trace(dlerror());
}

void* SQDynamicLibrary::address(const char* entryPoint) const
{
    return handle ? dlsym(handle.get(), entryPoint) : nullptr;
}

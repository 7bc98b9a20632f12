#pragma once

#include <memory>
#include <string_view>

// A shared object. Its code stays mapped after the last user has gone, because plug-ins bring
// libraries that cannot be unloaded safely.
class SQDynamicLibrary {
public:
    // The name goes through resolvePath(); the system's library folders are never searched.
    explicit SQDynamicLibrary(std::string_view name);

    bool isLoaded() const { return handle != nullptr; }

    // The same for all names that lead to one library.
    const void* identity() const { return handle.get(); }

    // Null when the library has no such entry point.
    template <typename Function>
    Function* find(const char* entryPoint) const
    {
        return reinterpret_cast<Function*>(address(entryPoint));
    }

private:
    void* address(const char* entryPoint) const;

    std::shared_ptr<void> handle;
};

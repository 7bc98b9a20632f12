#pragma once

#include "media/file_handle.h"

#include <filesystem>
#include <optional>

// The name with the format's extension if it has none. The user was only asked about the name as it
// stands, so it stays if the longer one is taken.
std::string withExtension(const std::string& name, const std::string& extension);

// A new file beside the target, which takes the target's place at commit() or else disappears.
class OutputFile {
public:
    // Both throw MediaError.
    explicit OutputFile(const std::filesystem::path& name);
    void commit();
    ~OutputFile();

    const std::filesystem::path& workingPath() const { return working; }

private:
    std::filesystem::path target;
    std::filesystem::path working;
    std::optional<FileHandle> handle;
};

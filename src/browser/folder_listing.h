#pragma once

#include "browser/browser_item.h"
#include "platform/paths.h"
#include "plugins/import_module.h"

#include <variant>

// Goes through a folder in name order, one entry at a time. Any one thread.
class SQFolderListing {
public:
    // Nothing stands for an entry that is passed over.
    using Entry = std::variant<std::monostate, SQFolderNode, SQListedFile>;

    SQFolderListing(std::string folder, std::string importPlugin, SQThumbnail soundIcon);

    bool isAtEnd() const { return position == entries.size(); }
    Entry next();

private:
    Entry readFile(const std::string& path);

    const std::string folder;
    const std::string importPlugin;
    const SQThumbnail soundIcon;
    const std::vector<SQFolderEntry> entries;
    std::size_t position = 0;
    SQScratch frameBuffer;
};

// Opened without caches and initialised; null when the plug-in cannot read the file.
std::unique_ptr<SQImportModule> openMediaFile(const std::string& path,
                                              const std::string& importPlugin);

#pragma once

#include "plugins/plugin_scan.h"

#include <span>

// A page's number is that of its button, with the button's bitmap and fly-over help.
enum class BrowserPage {
    transitions = 18214,
    effects = 18215,
    paths = 18216,
    importExport = 18217,
    drives = 18218,
    library = 18219,
};

constexpr BrowserPage browserPages[] = {BrowserPage::transitions, BrowserPage::effects,
                                        BrowserPage::paths,       BrowserPage::importExport,
                                        BrowserPage::drives,      BrowserPage::library};

// A page that lists plug-ins by category.
struct SQModulePage {
    SQModuleList SQPluginLists::*list;
    std::span<const char* const> categories;
    int firstCategory; // the code of the first; the others count up from it
    int titleText;
};

// Null for the pages that list folders.
const SQModulePage* modulePageOf(BrowserPage page);

struct SQFolderNode {
    std::string name;
    std::string path;
};

// The top of the tree of a page that lists folders.
std::vector<SQFolderNode> rootFoldersOf(BrowserPage page);

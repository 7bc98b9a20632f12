/*
 * Describes the browser's pages as constant tables and answers two questions about them. A page of
 * plug-ins has a table that ties a list of SQPluginLists to its category names, the code of the
 * first category and a title. A page of folders has no table, so modulePageOf gives null, and
 * callers use that to tell the two sorts apart. Its tree starts from rootFoldersOf instead.
 */
#include "browser/pages.h"

#include "platform/desktop.h"

#include <korvanite_plugin.h>

namespace {

enum TitleText : int {
    transitionsTitle = 18208,
    effectsTitle = 18210,
    pathsTitle = 18221,
    importExportTitle = 17108,
};

// The order matters: a name's index is added to the first category's code, so a name put in the
// middle shifts the codes of those after it.
constexpr const char* transitionCategories[] = {"3D",      "Dissolve", "Iris", "Push", "Slide",
                                                "Special", "Stretch",  "Wipe", "Zoom"};
constexpr const char* effectCategories[] = {"2D-Warp",  "3D-Warp", "Color",       "Color Adjust",
                                            "Fade",     "Paint",   "Perspective", "Special",
                                            "Standard", "Weather"};
constexpr const char* pathCategories[] = {"2D", "3D"};
constexpr const char* importExportCategories[] = {"Import", "Export"};

constexpr SQModulePage transitionPage{&SQPluginLists::transitionList, transitionCategories,
                                      SQ_TRANSITION_3D, transitionsTitle};
constexpr SQModulePage effectPage{&SQPluginLists::effectList, effectCategories, SQ_EFFECT_2D_WARP,
                                  effectsTitle};
constexpr SQModulePage pathPage{&SQPluginLists::pathList, pathCategories, SQ_PATH_2D, pathsTitle};
// "Import" is importWord itself and "Export" the number after it.
constexpr SQModulePage importExportPage{&SQPluginLists::importExportList, importExportCategories,
                                        SQModuleListNode::importWord, importExportTitle};

} // namespace

// The tables last as long as the program, so the pointer may be kept.
const SQModulePage* modulePageOf(BrowserPage page)
{
    switch (page) {
    case BrowserPage::transitions: return &transitionPage;
    case BrowserPage::effects: return &effectPage;
    case BrowserPage::paths: return &pathPage;
    case BrowserPage::importExport: return &importExportPage;
    case BrowserPage::drives:
    case BrowserPage::library: break;
    }
    return nullptr;
}

std::vector<SQFolderNode> rootFoldersOf(BrowserPage page)
{
    // These two paths are relative. Any other page gets the drives, even one that lists plug-ins,
    // so check with modulePageOf first.
    if (page == BrowserPage::library)
        return {{"Audio", "Library/Audio"}, {"Video", "Library/Video"}};
    std::vector<SQFolderNode> drives;
    for (const std::string& drive : presentDrives())
        drives.push_back({drive, drive});
    return drives;
}

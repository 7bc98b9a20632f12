/*
 * Builds the start-up lists by trying the libraries in the plug-in folders, and remembers the
 * import libraries that pass. Transitions, paths and effects are tried by making a whole module,
 * imports and exports by loading the library and reading its record. Later lookups go by name
 * through the remembered libraries and load nothing, so they depend on a scan that has finished.
 */
#include "plugins/plugin_scan.h"

#include "platform/paths.h"
#include "plugins/effect_module.h"
#include "plugins/import_module.h"
#include "plugins/locale_service.h"
#include "plugins/module_factory.h"
#include "plugins/path_module.h"
#include "plugins/plugin_library.h"
#include "plugins/transition_module.h"

namespace {

using Announce = std::function<void(const std::string&)>;

struct ImportLibrary {
    std::string fileName; // without its folder
    SQPluginLibrary* library;
};

// Written by the scan alone, before any worker runs.
std::vector<ImportLibrary> importLibraries;

// The module lives for one turn of the loop; only its file, category and announced name outlast
// it.
template <typename Module>
SQModuleList scanCategories(PluginFamily family, const Announce& announce)
{
    SQModuleList list;
    for (SQPluginFinder finder(family); const auto file = finder.next();) {
        if (const auto module = createModule<Module>(*file)) {
            list.push_back({*file, module->category});
            announce(module->name);
        }
    }
    return list;
}

SQModuleList scanImportsAndExports(const Announce& announce)
{
    SQModuleList list;
    // Libraries of an earlier scan can no longer be looked up unless this one finds them again.
    importLibraries.clear();
    for (const PluginFamily family : {PluginFamily::imports, PluginFamily::exports}) {
        const bool isImport = family == PluginFamily::imports;
        for (SQPluginFinder finder(family); const auto file = finder.next();) {
            SQPluginLibrary* library = SQPluginLibrary::load(family, *file);
            const auto info = library ? library->moduleInfo(localeString) : std::nullopt;
            if (!info)
                continue;
            list.push_back(
                {*file, isImport ? SQModuleListNode::importWord : SQModuleListNode::exportWord});
            // Stored without the folder, which listedImportLibrary() checks separately.
            if (isImport)
                importLibraries.push_back({fileNamePart(*file), library});
            announce(info->name);
        }
    }
    return list;
}

} // namespace

SQPluginLists scanPlugins(const Announce& announce)
{
    // Calling an empty std::function throws, so one that does nothing takes its place.
    const Announce tell = announce ? announce : [](const std::string&) {};
    SQPluginLists lists;
    lists.transitionList = scanCategories<SQTransitionModule>(PluginFamily::transitions, tell);
    lists.importExportList = scanImportsAndExports(tell);
    lists.pathList = scanCategories<SQPathModule>(PluginFamily::paths, tell);
    lists.effectList = scanCategories<SQVideoEffectModule>(PluginFamily::effects, tell);
    return lists;
}

SQPluginLibrary* listedImportLibrary(std::string_view file)
{
    // The loop below compares bare file names, so the folder must be checked first:
    // "exports\ImpA.dll" is refused even when an import library ImpA.dll is listed.
    if (!belongsToFamily(file, PluginFamily::imports))
        return nullptr;
    const std::string wanted = fileNamePart(file);
    for (const auto& [fileName, library] : importLibraries) {
        if (equalsIgnoringCase(fileName, wanted))
            return library;
    }
    return nullptr;
}

std::vector<SQMediaImporter> mediaImporters(const SQModuleList& importExportList)
{
    std::vector<SQMediaImporter> importers;
    for (const SQModuleListNode& node : importExportList) {
        // Export entries of the list drop out here, since their folder is not that of the imports
        // and the lookup gives null.
        SQPluginLibrary* library = listedImportLibrary(node.file);
        const auto info = library ? library->moduleInfo(localeString) : std::nullopt;
        if (info && info->kind == SQ_KIND_MEDIA_FILES)
            importers.push_back({node.file, info->name});
    }
    return importers;
}

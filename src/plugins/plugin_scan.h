#pragma once

#include <functional>
#include <string>
#include <vector>

class SQPluginLibrary;

struct SQModuleListNode {
    static constexpr int importWord = 0;
    static constexpr int exportWord = 1;

    std::string file; // "vidtrans\trnDissolve.dll"
    int word;         // the category; importWord or exportWord in their list
};

using SQModuleList = std::vector<SQModuleListNode>;

struct SQPluginLists {
    SQModuleList transitionList;
    SQModuleList effectList;
    SQModuleList importExportList; // all imports, then all exports
    SQModuleList pathList;
};

// Tries every library of the five plug-in folders and announces the name of each that it accepts.
// Import modules can bind only the libraries that the last scan listed. Main thread, at start-up.
SQPluginLists scanPlugins(const std::function<void(const std::string&)>& announce = {});

// Null unless the last scan listed an import library of that name.
SQPluginLibrary* listedImportLibrary(std::string_view file);

// The import plug-ins of a list that open media files, generators left out.
struct SQMediaImporter {
    std::string file;
    std::string name;
};

std::vector<SQMediaImporter> mediaImporters(const SQModuleList& importExportList);

/*
 * Ties each plug-in family to one folder and one name pattern, and uses that pair both to list
 * libraries on disk and to judge a given name. The finder reads the folder when a round begins and
 * then hands out names from its stored list.
 */
#include "plugins/plugin_finder.h"

#include "platform/paths.h"

#include <algorithm>

namespace {

struct FamilyPlace {
    std::string folder;
    std::string_view pattern;
};

FamilyPlace placeOf(PluginFamily family)
{
    switch (family) {
    case PluginFamily::transitions: return {"vidtrans\\", "trn*.dll"};
    case PluginFamily::effects: return {"videofx\\", "vfx*.dll"};
    case PluginFamily::imports: return {"imports\\", "Imp*.dll"};
    case PluginFamily::exports: return {"exports\\", "Exp*.dll"};
    case PluginFamily::paths: return {"vidpath\\", "vpt*.dll"};
    }
    return {};
}

} // namespace

bool belongsToFamily(std::string_view file, PluginFamily family)
{
    const FamilyPlace place = placeOf(family);
    std::string folder = folderPart(file);
    // Makes "vidpath/vptA.dll" count like "vidpath\vptA.dll". A name in a subfolder still fails,
    // as the whole folder part is compared.
    std::ranges::replace(folder, '/', '\\');
    return equalsIgnoringCase(folder, place.folder) &&
           matchesMask(fileNamePart(file), place.pattern);
}

SQPluginFinder::SQPluginFinder(PluginFamily family) : family(family) {}

std::optional<std::string> SQPluginFinder::next()
{
    if (!searching) {
        const FamilyPlace place = placeOf(family);
        for (const SQFolderEntry& entry : searchFolder(place.folder, place.pattern))
            remaining.push_back(place.folder + entry.name);
        // Reversed so that pop_back() yields the names in the order in which they were found.
        std::ranges::reverse(remaining);
    }
    // The call that finds the list empty clears the flag, so the call after it searches the folder
    // anew.
    searching = !remaining.empty();
    if (!searching)
        return std::nullopt;
    std::string file = std::move(remaining.back());
    remaining.pop_back();
    return file;
}

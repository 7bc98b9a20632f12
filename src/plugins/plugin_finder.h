#pragma once

#include <optional>
#include <string>
#include <vector>

enum class PluginFamily { transitions = 2, effects = 3, imports = 4, exports = 5, paths = 6 };

// Whether the name lies directly in the family's folder and matches its pattern. Project files name
// libraries, so nothing else may ever be loaded.
bool belongsToFamily(std::string_view file, PluginFamily family);

// Lists the entries of a family's folder that match its pattern, in name order.
class SQPluginFinder {
public:
    explicit SQPluginFinder(PluginFamily family);

    // The next name with its folder, as "exports\ExpGif.dll". After the last it starts again.
    std::optional<std::string> next();

private:
    PluginFamily family;
    std::vector<std::string> remaining; // the next one last
    bool searching = false;
};

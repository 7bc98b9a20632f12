#pragma once

#include <optional>
#include <string>

enum class PluginFamily { transitions = 2, effects = 3, imports = 4, exports = 5, paths = 6 };

// Lists the entries of a family's folder that match its pattern, in name order.
class SQPluginFinder {
public:
    explicit SQPluginFinder(PluginFamily family);

    // The next name with its folder, as "exports\ExpGif.dll". After the last it starts again.
    std::optional<std::string> next();
};

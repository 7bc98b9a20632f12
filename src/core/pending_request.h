#pragma once

#include <string>
#include <vector>

// What a command to the main window needs besides its number. The sender fills it and posts; the
// command takes it. A second request before the first was handled replaces it.
struct SQPendingRequest {
    std::vector<std::string> files; // media to insert
    std::string module;             // the plug-in that was dropped, or the one to import with
};

#pragma once

#include <string>
#include <string_view>
#include <vector>

// Names of files are UTF-8, and both "/" and "\" end a folder name in them.

// Letters outside ASCII must match exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// Matches "*" and "?" ignoring case; "*.*" matches every name, also one without a point.
bool matchesMask(std::string_view name, std::string_view mask);

// The text after the last separator.
std::string fileNamePart(std::string_view path);

// The text up to and including the last separator.
std::string folderPart(std::string_view path);

// The path that a name stands for: the name itself if that exists, else the name with "\" read as a
// separator and letter case ignored. The parts that do not exist stay as they are spelled.
std::string resolvePath(std::string_view name);

struct SQFolderEntry {
    enum class Kind { file, folder, other };

    std::string name;
    Kind kind; // of what a link points to
};

// The entries that match, in name order; none when the folder cannot be read.
std::vector<SQFolderEntry> searchFolder(std::string_view folder, std::string_view mask);

// Makes the program folder the current directory: KORVANITE_HOME, or else the executable's folder.
bool enterProgramFolder();

// The folder that was current when the program entered its own; before that the current one.
std::string launchFolder();

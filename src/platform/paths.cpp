#include "platform/paths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <fnmatch.h>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view separators = "/\\";

std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

bool isPresent(const fs::path& path)
{
    std::error_code ignored;
    return fs::exists(path, ignored);
}

std::vector<fs::directory_entry> entriesInNameOrder(const fs::path& folder)
{
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    for (fs::directory_iterator entry(folder.empty() ? "." : folder, error), end;
         !error && entry != end; entry.increment(error))
        entries.push_back(*entry);
    std::ranges::sort(entries, {}, [](const fs::directory_entry& entry) {
        return std::pair(lowerCase(entry.path().native()), entry.path().native());
    });
    return entries;
}

fs::path childIgnoringCase(const fs::path& folder, const fs::path& name)
{
    if (!isPresent(folder / name)) {
        for (const auto& entry : entriesInNameOrder(folder)) {
            if (equalsIgnoringCase(entry.path().filename().native(), name.native()))
                return folder / entry.path().filename();
        }
    }
    return folder / name;
}

SQFolderEntry::Kind kindOf(const fs::directory_entry& entry)
{
    std::error_code ignored;
    if (entry.is_directory(ignored))
        return SQFolderEntry::Kind::folder;
    return entry.is_regular_file(ignored) ? SQFolderEntry::Kind::file : SQFolderEntry::Kind::other;
}

} // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && lowerCase(a) == lowerCase(b);
}

bool matchesMask(std::string_view name, std::string_view mask)
{
    return mask == "*.*" || fnmatch(lowerCase(mask).c_str(), lowerCase(name).c_str(), 0) == 0;
}

std::string fileNamePart(std::string_view path)
{
    return std::string(path.substr(path.find_last_of(separators) + 1));
}

std::string folderPart(std::string_view path)
{
    return std::string(path.substr(0, path.find_last_of(separators) + 1));
}

std::string resolvePath(std::string_view name)
{
    std::string spelled(name);
    if (isPresent(spelled))
        return spelled;
    std::ranges::replace(spelled, '\\', '/');
    fs::path resolved;
    for (const auto& part : fs::path(spelled))
        resolved = childIgnoringCase(resolved, part);
    return resolved;
}

std::vector<SQFolderEntry> searchFolder(std::string_view folder, std::string_view mask)
{
    std::vector<SQFolderEntry> found;
    for (const auto& entry : entriesInNameOrder(resolvePath(folder))) {
        std::string name = entry.path().filename();
        if (matchesMask(name, mask))
            found.push_back({std::move(name), kindOf(entry)});
    }
    return found;
}

namespace {

// Set once, on the main thread, before any other thread starts.
std::string startedIn;

} // namespace

bool enterProgramFolder()
{
    std::error_code error;
    startedIn = fs::current_path(error).string();
    const char* home = std::getenv("KORVANITE_HOME");
    const fs::path folder =
        home && *home ? fs::path(home) : fs::read_symlink("/proc/self/exe", error).parent_path();
    fs::current_path(folder, error);
    return !error;
}

std::string launchFolder()
{
    std::error_code error;
    return startedIn.empty() ? fs::current_path(error).string() : startedIn;
}

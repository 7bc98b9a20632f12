#include "imports/korva/known_facts.h"

#include <algorithm>
#include <list>
#include <mutex>
#include <optional>
#include <sys/stat.h>

namespace {

// A project of many files keeps each one's facts, a few hundred bytes, and a folder of thousands
// that the browser lists does not hold all of theirs for ever.
constexpr size_t mostFiles = 1024;

// A file written anew keeps its name, but its size or its time of change tells.
struct Identity {
    std::string path;
    off_t size = 0;
    timespec changed{};

    bool operator==(const Identity& other) const
    {
        return path == other.path && size == other.size && changed.tv_sec == other.changed.tv_sec &&
               changed.tv_nsec == other.changed.tv_nsec;
    }
};

std::optional<Identity> identityOf(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return Identity{path, status.st_size, status.st_mtim};
}

struct Known {
    Identity identity;
    MediaFacts facts;
};

// The most recently asked for first.
class KnownFiles {
public:
    std::optional<MediaFacts> find(const Identity& identity)
    {
        const std::scoped_lock hold(lock);
        const auto found = std::ranges::find(files, identity, &Known::identity);
        if (found == files.end())
            return std::nullopt;
        files.splice(files.begin(), files, found);
        return found->facts;
    }

    void add(const Identity& identity, const MediaFacts& facts)
    {
        const std::scoped_lock hold(lock);
        std::erase_if(files,
                      [&](const Known& known) { return known.identity.path == identity.path; });
        files.push_front({identity, facts});
        if (files.size() > mostFiles)
            files.pop_back();
    }

private:
    std::mutex lock;
    std::list<Known> files;
};

KnownFiles& knownFiles()
{
    static KnownFiles files;
    return files;
}

} // namespace

MediaFacts knownFacts(const std::string& path)
{
    // Taken before the file is read: should it change meanwhile, the facts are kept under what it
    // was, which it no longer is.
    const std::optional<Identity> identity = identityOf(path);
    if (!identity)
        return MediaFacts::read(path);
    if (std::optional<MediaFacts> facts = knownFiles().find(*identity))
        return std::move(*facts);
    MediaFacts facts = MediaFacts::read(path);
    knownFiles().add(*identity, facts);
    return facts;
}

/*
 * Builds a file under a temporary name and renames it over the target at commit(), so a failed
 * export leaves the old file in place. The constructor checks the target and creates the working
 * file, which others then open by its path. They must have written everything out before commit().
 */
#include "exports/writer/output_file.h"

#include "media/ffmpeg.h"
#include "media/texts.h"

#include <fcntl.h>
#include <random>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

constexpr mode_t newFileMode = 0666;
constexpr mode_t permissionBits = 0777;

void requireSuccess(bool succeeded)
{
    if (!succeeded)
        checked(AVERROR(errno));
}

// A symbolic link stays one; the file behind it is replaced.
fs::path behindLinks(const fs::path& name)
{
    std::error_code error;
    const fs::path resolved = fs::canonical(name, error);
    // A file that does not exist yet cannot be resolved, and keeps its name as given.
    return error ? name : resolved;
}

} // namespace

std::string withExtension(const std::string& name, const std::string& extension)
{
    const fs::path path(name);
    std::error_code error;
    const bool isNoFile = fs::exists(path, error) && !fs::is_regular_file(path, error);
    if (!path.has_filename() || path.has_extension() || isNoFile)
        return name;
    const std::string longer = name + extension;
    // This check sees a dangling link too and counts its name as taken.
    return fs::exists(fs::symlink_status(longer, error)) ? name : longer;
}

OutputFile::OutputFile(const fs::path& name) : target(behindLinks(name))
{
    struct stat old {};
    const bool replaces = stat(target.c_str(), &old) == 0;
    requireSuccess(replaces || errno == ENOENT);
    if (!target.has_filename() || (replaces && !S_ISREG(old.st_mode)))
        throw MediaError(text(MediaText::notAFile));
    requireSuccess(!replaces || access(target.c_str(), W_OK) == 0);

    // In the same directory, since rename() cannot cross file systems.
    working = target.parent_path() / (".korvanite-" + std::to_string(std::random_device()()));
    handle.emplace(open(working.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, newFileMode));
    requireSuccess(handle->isOpen());
    if (replaces)
        fchmod(handle->get(), old.st_mode & permissionBits);
}

void OutputFile::commit()
{
    // The data goes to disk before the name changes, or a crash could leave an incomplete file in
    // the target's place.
    requireSuccess(fsync(handle->get()) == 0);
    requireSuccess(rename(working.c_str(), target.c_str()) == 0);
    // The empty path tells the destructor that nothing is left to remove.
    working.clear();
}

OutputFile::~OutputFile()
{
    if (!working.empty())
        unlink(working.c_str());
}

#include "platform/files.h"

#include "platform/paths.h"

#include <filesystem>
#include <fstream>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::error_code lastError()
{
    return {errno, std::generic_category()};
}

std::error_code writeAndSync(int descriptor, std::span<const std::uint8_t> content)
{
    while (!content.empty()) {
        const ssize_t written = write(descriptor, content.data(), content.size());
        if (written >= 0)
            content = content.subspan(static_cast<std::size_t>(written));
        else if (errno != EINTR)
            return lastError();
    }
    return fsync(descriptor) == 0 ? std::error_code() : lastError();
}

// Renaming would succeed over a write-protected file or a device, where writing must not.
std::error_code checkReplaceable(const fs::path& target, const struct stat& status)
{
    if (!S_ISREG(status.st_mode))
        return make_error_code(S_ISDIR(status.st_mode) ? std::errc::is_a_directory
                                                       : std::errc::operation_not_permitted);
    return access(target.c_str(), W_OK) == 0 ? std::error_code() : lastError();
}

// Makes the rename last through a power cut. Some file systems refuse, and the file is whole
// anyway.
void syncFolder(const fs::path& folder)
{
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
}

} // namespace

std::optional<Bytes> readFile(std::string_view name)
{
    const fs::path path = resolvePath(name);
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error)
        return std::nullopt;
    try {
        Bytes content(size);
        std::ifstream file(path, std::ios::binary);
        if (file.read(reinterpret_cast<char*>(content.data()), static_cast<std::streamsize>(size)))
            return content;
    } catch (const std::bad_alloc&) {
    }
    return std::nullopt;
}

std::error_code replaceFile(std::string_view path, std::span<const std::uint8_t> content)
{
    std::error_code error;
    const fs::path target = fs::weakly_canonical(fs::path(".") / path, error);
    if (error)
        return error;
    struct stat earlier {};
    const bool existed = stat(target.c_str(), &earlier) == 0;
    if (existed && (error = checkReplaceable(target, earlier)))
        return error;

    const fs::path draft =
        target.parent_path() / (".korvanite-" + std::to_string(std::random_device()()) + ".tmp");
    const int descriptor = open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return lastError();
    if (existed)
        fchmod(descriptor, earlier.st_mode & 07777); // refused only where there are no permissions
    error = writeAndSync(descriptor, content);
    if (close(descriptor) != 0 && !error)
        error = lastError();
    if (!error)
        fs::rename(draft, target, error);

    if (error)
        unlink(draft.c_str());
    else
        syncFolder(target.parent_path());
    return error;
}

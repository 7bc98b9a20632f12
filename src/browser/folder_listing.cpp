/*
 * Walks through a folder and turns each entry into a folder node, a listed media file or nothing.
 * The names are all read on construction, while next() does the slow work for a single entry, so a
 * caller can stop between two. readFile() opens a file with openMediaFile(), takes what a cell
 * shows and lets the module go when it returns.
 */
#include "browser/folder_listing.h"

#include "core/globals.h"
#include "core/record_bytes.h"
#include "platform/resources.h"

#include <filesystem>

#include <unistd.h>

namespace {

enum MediaText : int { movieText = 3018, stillText = 3019, soundText = 3022 };

QString textOfMediaKind(std::uint32_t flags)
{
    // The order decides for files with several flags: a movie with sound is called a movie.
    if (flags & SQ_MEDIA_MOVIE)
        return text(movieText);
    if (flags & SQ_MEDIA_SINGLE_FRAME)
        return text(stillText);
    return flags & SQ_MEDIA_SOUND ? text(soundText) : QString();
}

QString descriptionOf(SQImportModule& module)
{
    const auto info = module.moduleInfo();
    if (!info)
        return QString::fromStdString(module.name);
    return QString::fromStdString(module.name + " - " + fieldText(info->name) + " ") +
           textOfMediaKind(module.mediaInfo().flags);
}

// The kernel's own files look regular and empty, and reading some of them never ends.
bool hasContent(const std::string& path)
{
    std::error_code error;
    // On failure file_size() returns the largest possible value, which passes the first test, so
    // the error has to be checked as well.
    return std::filesystem::file_size(path, error) > 0 && !error;
}

} // namespace

// The search uses the member, as the parameter of the same name has been moved from by then. The
// member must stay declared before the entries.
SQFolderListing::SQFolderListing(std::string folder, std::string importPlugin,
                                 SQThumbnail soundIcon)
    : folder(std::move(folder)), importPlugin(std::move(importPlugin)),
      soundIcon(std::move(soundIcon)), entries(searchFolder(this->folder, "*.*"))
{
}

SQFolderListing::Entry SQFolderListing::next()
{
    // The caller checks isAtEnd() first; the index is not tested here. The position moves on
    // whatever the outcome, so an entry that fails is not tried again.
    const SQFolderEntry& entry = entries[position++];
    const std::string path = std::filesystem::path(resolvePath(folder)) / entry.name;
    // Listing a folder takes read permission and entering it takes execute permission. Without
    // both it is passed over.
    if (entry.kind == SQFolderEntry::Kind::folder && access(path.c_str(), R_OK | X_OK) == 0)
        return SQFolderNode{entry.name, path};
    if (entry.kind == SQFolderEntry::Kind::file && hasContent(path))
        return readFile(path);
    return {};
}

SQFolderListing::Entry SQFolderListing::readFile(const std::string& path)
{
    const auto module = openMediaFile(path, importPlugin);
    if (!module)
        return {};
    // The sound icon stays unless the file has video, whose first frame then replaces it.
    SQListedFile listed{path, module->pluginFile, descriptionOf(*module), soundIcon};
    if (module->hasVideo) {
        const auto firstFrame = blankThumbnail();
        // Filled beforehand, so that whatever getFrame() does not draw shows the background.
        fillImage(*firstFrame, backgroundColor);
        // The buffer is a member and is used again for the next file, which is one reason why two
        // threads must not share a listing.
        module->getFrame(0, *firstFrame, frameBuffer);
        listed.thumbnail = firstFrame;
    }
    return listed;
}

std::unique_ptr<SQImportModule> openMediaFile(const std::string& path,
                                              const std::string& importPlugin)
{
    auto module = std::make_unique<SQImportModule>(importPlugin, SQImportModule::Caches::without);
    // The file is opened before the module is initialised, and a failed open skips the
    // initialisation.
    return module->open(path) && module->initialize() ? std::move(module) : nullptr;
}

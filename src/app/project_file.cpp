/*
 * Reads and writes project files: a main chunk with a format number, the path and the bytes of the
 * settings, and then the tracks. Reading takes two steps, because the track sets must be laid out
 * for the settings before they can be filled. parse checks the content and fetches the settings,
 * and loadTracks goes on with the same stream.
 */
#include "app/project_file.h"

#include "platform/paths.h"

namespace {

constexpr std::string_view mainChunk = "MAIN";
// A change in the size of SQProjectSettings changes this number, and parse refuses files that
// carry another.
constexpr std::int32_t formatNumber = sizeof(SQProjectSettings);

} // namespace

std::unique_ptr<SQProjectFile> SQProjectFile::read(const std::string& path)
{
    auto content = readFile(projectFileOf(path));
    return content ? parse(std::move(*content)) : nullptr;
}

std::unique_ptr<SQProjectFile> SQProjectFile::parse(Bytes content)
{
    auto file = std::make_unique<SQProjectFile>();
    // Moved into the object first, so that the stream is attached to bytes that live as long as it
    // does.
    file->content = std::move(content);
    SQStreamReader& stream = file->stream;
    stream.attach(file->content);
    if (!stream.isWellFormed() || !stream.findChunk(chunkTag(mainChunk)) ||
        stream.readInt() != formatNumber)
        return nullptr;
    stream.readString(); // the path that it was saved under
    stream.read(writableBytesOf(file->settings));
    if (stream.failed() || !areUsable(file->settings) || !areTracksSound(stream, file->settings))
        return nullptr;
    return file;
}

std::vector<SQLeftOutClip> SQProjectFile::loadTracks(SQTrackSet& video, SQTrackSet& audio)
{
    std::vector<SQLeftOutClip> leftOut;
    readTracks(stream, video, audio, &leftOut);
    return leftOut;
}

SQStreamWriter writeProject(const std::string& path, const SQProjectSettings& settings,
                            const SQTrackSet& video, const SQTrackSet& audio,
                            std::span<const SQLeftOutClip> leftOut)
{
    SQStreamWriter stream;
    stream.beginChunk(chunkTag(mainChunk));
    // The order of number, path and settings is the one in which parse reads them.
    stream.writeInt(formatNumber);
    stream.writeString(path);
    stream.write(bytesOf(settings));
    stream.endChunk();
    writeTracks(stream, video, audio, leftOut);
    return stream;
}

std::string projectFileOf(const std::string& path)
{
    return folderPart(path) + withDefaultExtension(fileNamePart(path), projectExtension);
}

std::string projectPathOf(const std::string& chosenName)
{
    const std::string name = fileNamePart(chosenName);
    // "film.old.kpf" gives "film"; a name without a point is kept whole.
    return folderPart(chosenName) + name.substr(0, name.find('.'));
}

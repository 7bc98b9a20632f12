// ImpKorva.dll: the video, sound and picture files that FFmpeg decodes.

#include "imports/korva/media_file.h"
#include "media/texts.h"

namespace {

MediaFile* fileOf(const SQImportInfo* info)
{
    // Null once importClose() has run, which is why the callers check it.
    return static_cast<MediaFile*>(info->pluginData);
}

// The play entries cannot report a failure: a file that has gone just stops playing.
template <class Action>
void withPlayer(const SQImportInfo* info, Action action)
{
    try {
        // Without a file or a player the action is skipped, as silently as when it throws.
        if (Player* player = fileOf(info) ? fileOf(info)->player() : nullptr)
            action(*player);
    } catch (const std::exception&) {
    }
}

} // namespace

const SQModuleInfo* moduleInfo20(int32_t languageIndex, SQLocaleString localeString)
{
    return describeModule(languageIndex, localeString, MediaText::mediaFiles, SQ_ICON_MOVIE,
                          SQ_KIND_MEDIA_FILES);
}

int32_t importOpen(const char* file, SQImportInfo* info)
{
    try {
        // The unique_ptr owns the file until describe() has succeeded: if that throws, the file is
        // freed and pluginData stays untouched.
        auto opened = std::make_unique<MediaFile>(file);
        opened->describe(*info);
        // From here on info owns the file, and importClose() must delete it.
        info->pluginData = opened.release();
        info->fileWord = 1;
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

void importClose(SQImportInfo* info)
{
    delete fileOf(info);
    // A second close then deletes null, which does nothing, and later calls find no file.
    info->pluginData = nullptr;
    info->fileWord = 0;
}

void importGetFrame(SQImportInfo* info, uint8_t**, int32_t*, uint32_t ms, SQImage* image)
{
    if (MediaFile* file = fileOf(info))
        file->paint(ms, *image);
}

void importSeekAudio(SQImportInfo* info, uint32_t ms)
{
    if (MediaFile* file = fileOf(info))
        file->seekSound(ms);
}

void importGetAudio(SQImportInfo* info, uint32_t durationMs, uint8_t** buffer, int32_t* bytes)
{
    const auto format = SampleFormat::ofHost(info->sampleRate, info->bitsPerSample, info->channels);
    MediaFile* file = fileOf(info);
    // Without a file the empty span gives the host a null buffer and zero bytes.
    const auto sound = file ? file->nextSound(durationMs, format) : std::span<uint8_t>();
    *buffer = sound.data();
    *bytes = static_cast<int32_t>(sound.size());
}

void importPlayOpen(SQImportInfo* info)
{
    if (MediaFile* file = fileOf(info))
        file->openPlayer(*info);
}

void importPlaySeek(SQImportInfo* info, uint8_t**, int32_t*, uint32_t ms)
{
    withPlayer(info, [&](Player& player) { player.seek(ms); });
}

void importPlay(SQImportInfo* info)
{
    withPlayer(info, [](Player& player) { player.play(); });
}

void importPlayBlit(SQImportInfo* info)
{
    withPlayer(info, [](Player& player) { player.showPicture(); });
}

void importPlayClose(SQImportInfo* info)
{
    // Ends the playing alone: the MediaFile stays in pluginData until importClose().
    if (MediaFile* file = fileOf(info))
        file->closePlayer();
}

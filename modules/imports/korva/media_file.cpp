#include "imports/korva/media_file.h"

#include "common/phrase.h"
#include "imports/clip_time.h"
#include "imports/korva/known_facts.h"
#include "imports/korva/source_pool.h"

#include <utility>

#include <malloc.h>

namespace {

constexpr size_t usualPictureSources = 6;
constexpr size_t usualSoundSources = 16;
// Every thread of a decoder holds pictures of its own.
constexpr int threadsWhenCrowded = 2;
// A decoder that takes another's place serves few requests, such as the thumbnails of a long time
// line, which threads would only make wait for pictures in flight. At a jump it needs the speed,
// and there a new decoder costs nothing.
constexpr int threadsWhenReplacing = 1;

// The threads that decode and read ahead leave the memory of a file's pictures free in arenas of
// their own, which the allocator would keep for threads that may never come.
void giveBackFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace

struct MediaFile::Pools {
    SourcePool<PictureSource> pictures{usualPictureSources, giveBackFreedMemory};
    SourcePool<SoundSource> sounds{usualSoundSources};
};

MediaFile::MediaFile(const std::string& path) : facts(knownFacts(path))
{
    static const auto shared = std::make_shared<Pools>();
    pools = shared;
}

MediaFile::~MediaFile()
{
    pools->pictures.close(this);
    pools->sounds.close(this);
}

void MediaFile::describe(SQImportInfo& info) const
{
    info.lengthMs = facts.lengthMs;
    copyText(info.firstText, facts.video ? facts.video->description : facts.containerName);
    if (facts.video) {
        info.hasVideo = 1;
        info.width = facts.video->shownSize.width;
        info.height = facts.video->shownSize.height;
        info.depth = facts.video->depth;
        info.flags |=
            facts.video->still ? SQ_MEDIA_STRETCHABLE | SQ_MEDIA_SINGLE_FRAME : SQ_MEDIA_MOVIE;
    }
    if (facts.sound) {
        copyText(info.secondText, facts.sound->description);
        info.hasAudio = 1;
        info.anyFormat = 1;
        info.sampleRate = facts.sound->rate;
        info.bitsPerSample = 16;
        info.channels = std::min(facts.sound->channels, 2);
        info.flags |= SQ_MEDIA_SOUND;
    }
}

void MediaFile::paint(int64_t ms, const SQImage& image)
{
    if (!facts.video || image.width == 0 || image.height == 0)
        return;
    const bool playing = lastPictureMs && playsOn(*lastPictureMs, ms);
    lastPictureMs = ms;
    try {
        const bool replacing = pools->pictures.isFull();
        PictureSource& source = pools->pictures.use(this, playing, [&] {
            const DecoderThreads threads =
                pools->pictures.isCrowded() ? DecoderThreads(threadsWhenCrowded)
                : replacing                 ? DecoderThreads(threadsWhenReplacing, decoderThreads())
                                            : DecoderThreads(decoderThreads());
            return std::make_unique<PictureSource>(facts.path, *facts.video, threads);
        });
        const PictureSize size{static_cast<int>(image.width), static_cast<int>(image.height)};
        source.pictureAt(ms, size).rendering.paintOn(image);
    } catch (const std::exception&) {
        pools->pictures.close(this);
    }
}

void MediaFile::seekSound(int64_t ms)
{
    soundMs = ms;
    soundContinues = false;
}

std::span<uint8_t> MediaFile::nextSound(int64_t durationMs, const SampleFormat& format)
{
    const int64_t first = sampleAt(soundMs, format.rate);
    soundMs += durationMs;
    const int64_t count = std::max<int64_t>(sampleAt(soundMs, format.rate) - first, 0);
    soundBuffer.assign(count * format.bytesPerSample(), format.silenceByte());
    try {
        if (facts.sound && count > 0)
            soundSource(format).read(first, soundBuffer);
    } catch (const std::exception&) {
        pools->sounds.close(this);
    }
    return soundBuffer;
}

SoundSource& MediaFile::soundSource(const SampleFormat& format)
{
    const auto open = [&] {
        return std::make_unique<SoundSource>(facts.path, *facts.sound, format);
    };
    SoundSource& source = pools->sounds.use(this, std::exchange(soundContinues, true), open);
    if (source.format() == format)
        return source;
    pools->sounds.close(this);
    return pools->sounds.use(this, false, open);
}

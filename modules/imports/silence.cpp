// impnulto.dll: clips of silence.

#include "common/phrase.h"
#include "imports/clip_time.h"
#include "media/texts.h"

#include <vector>

namespace {

constexpr int32_t nominalRate = 44100;
// Unsigned 8-bit samples rest at their midpoint, signed 16-bit ones at 0.
constexpr uint8_t unsignedSilence = 128;

// The state of one open clip, which importOpen creates and importClose deletes; in between,
// info->pluginData owns it.
struct Silence {
    int64_t positionMs = 0;
    std::vector<uint8_t> buffer;
};

Silence& silenceOf(const SQImportInfo* info)
{
    return *static_cast<Silence*>(info->pluginData);
}

} // namespace

const SQModuleInfo* moduleInfo20(int32_t languageIndex, SQLocaleString localeString)
{
    return describeModule(languageIndex, localeString, MediaText::silence, SQ_ICON_SOUND,
                          SQ_KIND_GENERATOR);
}

int32_t importOpen(const char*, SQImportInfo* info)
{
    copyText(info->firstText, "PCM");
    info->pluginData = new Silence;
    info->fileWord = 1;
    info->hasAudio = 1;
    info->anyFormat = 1;
    // Starting values only: importGetAudio reads the rate, bits and channels from the record again
    // at each call.
    info->sampleRate = nominalRate;
    info->bitsPerSample = 16;
    info->channels = 2;
    info->lengthMs = stretchableLengthMs;
    info->flags = SQ_MEDIA_STRETCHABLE | SQ_MEDIA_SOUND;
    return 1;
}

void importClose(SQImportInfo* info)
{
    delete &silenceOf(info);
    info->pluginData = nullptr;
    info->fileWord = 0;
}

void importGetFrame(SQImportInfo*, uint8_t**, int32_t*, uint32_t, SQImage*) {}

void importSeekAudio(SQImportInfo* info, uint32_t ms)
{
    silenceOf(info).positionMs = ms;
}

void importGetAudio(SQImportInfo* info, uint32_t durationMs, uint8_t** buffer, int32_t* bytes)
{
    Silence& silence = silenceOf(info);
    const int64_t first = sampleAt(silence.positionMs, info->sampleRate);
    silence.positionMs += durationMs;
    // Taking the count as the difference of two positions keeps rounding from adding up: at 44100
    // Hz, two calls of 15 ms, 661.5 samples each, give 1323 together.
    const int64_t count = sampleAt(silence.positionMs, info->sampleRate) - first;
    const int64_t size = count * info->channels * (info->bitsPerSample / 8);
    // The clip keeps the buffer, so the pointer handed out holds only until the next
    // importGetAudio or importClose. A negative size becomes an empty buffer.
    silence.buffer.assign(std::max<int64_t>(size, 0),
                          info->bitsPerSample == 8 ? unsignedSilence : 0);
    *buffer = silence.buffer.data();
    *bytes = static_cast<int32_t>(silence.buffer.size());
}

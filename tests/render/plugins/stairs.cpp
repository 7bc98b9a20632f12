// Eleven minutes of sound in one fixed format, so that the host has to convert it. Every sample of
// second n has the value n + 1. Like a simple plug-in, it drops the fraction of each request.

#include <korvanite_plugin.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int64_t rate = 22050;
constexpr int64_t seconds = 660;

struct Stream {
    int64_t ms = 0;
    std::vector<int16_t> samples;
};

Stream& streamOf(SQImportInfo* info)
{
    return *static_cast<Stream*>(info->pluginData);
}

} // namespace

const SQModuleInfo* moduleInfo20(int32_t, SQLocaleString)
{
    static const SQModuleInfo info{0, "Stairs", SQ_KIND_GENERATOR, {}, SQ_ICON_SOUND, 0, {}};
    return &info;
}

int32_t importOpen(const char*, SQImportInfo* info)
{
    info->pluginData = new Stream;
    info->hasAudio = 1;
    info->sampleRate = rate;
    info->bitsPerSample = 16;
    info->channels = 1;
    info->lengthMs = seconds * 1000;
    info->fileWord = 1;
    return 1;
}

void importClose(SQImportInfo* info)
{
    delete &streamOf(info);
}

void importGetFrame(SQImportInfo*, uint8_t**, int32_t*, uint32_t, SQImage*) {}

void importSeekAudio(SQImportInfo* info, uint32_t ms)
{
    streamOf(info).ms = ms;
}

void importGetAudio(SQImportInfo* info, uint32_t durationMs, uint8_t** buffer, int32_t* bytes)
{
    Stream& stream = streamOf(info);
    const int64_t first = stream.ms * rate / 1000;
    const int64_t end = std::min(first + durationMs * rate / 1000, seconds * rate);
    stream.samples.clear();
    for (int64_t sample = first; sample < end; ++sample)
        stream.samples.push_back(static_cast<int16_t>(sample / rate + 1));
    stream.ms += durationMs;
    *buffer = reinterpret_cast<uint8_t*>(stream.samples.data());
    *bytes = static_cast<int32_t>(stream.samples.size() * sizeof(int16_t));
}

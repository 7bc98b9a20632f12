/*
 * Presents a media file or generated clip of an import plug-in as a module with pictures, sound
 * and settings. The plug-in works in one record, info, while infoAtOpen keeps the facts from the
 * opening for readers on other threads. Binding a library comes first, then open(), then
 * initialize(), which fetches the starting values. Frames come from the frame cache or a decode,
 * and sound from a stream that is moved when a request does not follow the last one. Decoding and
 * fetching sound push the clip's values first, inside an import call.
 */
#include "plugins/import_module.h"

#include "platform/paths.h"
#include "plugins/locale_service.h"
#include "plugins/plugin_library.h"
#include "plugins/plugin_scan.h"

namespace {

std::mutex importBusy;

// Opening, closing and decoding happen one at a time across all import plug-ins.
class ImportCall {
public:
    explicit ImportCall(SQPluginLibrary& library) : libraryLock(library) {}

private:
    // Declared before the library's lock and so taken before it. With this fixed order two calls
    // cannot each hold one lock and wait for the other's.
    const std::lock_guard<std::mutex> busy{importBusy};
    const std::lock_guard<SQPluginLibrary> libraryLock;
};

// A time code is only as fine as a frame, which lasts this long at the lowest rate.
constexpr std::int64_t longestFrameMs = 1000;

SQTimecode longestStill(int rate)
{
    // The last frame of the last second below ten hours: at rate 30 this is 9:59:59 and frame 29.
    return {9, 59, 59, rate - 1, rate};
}

} // namespace

SQImportModule::SQImportModule(std::string pluginFile, Caches caches)
    : SQModule(ModuleType::importer),
      pluginFile(pluginFile.empty() ? std::string(defaultImportPlugin) : std::move(pluginFile)),
      caches(caches)
{
    if (caches == Caches::with) {
        imageCache.open();
        dataCache.open();
    }
}

SQImportModule::~SQImportModule()
{
    closeFile();
}

bool SQImportModule::bind()
{
    // A library that is already bound stays, so open() also works after bindUnlisted().
    if (!library)
        library = listedImportLibrary(pluginFile);
    return library;
}

bool SQImportModule::bindUnlisted()
{
    library = SQPluginLibrary::load(PluginFamily::imports, pluginFile);
    return library;
}

bool SQImportModule::open(const std::string& file)
{
    if (!bind())
        return false;
    // Must come before the import call below, because closeFile() takes the same mutex, which is
    // not recursive.
    closeFile();
    const std::string path = resolvePath(file);
    const ImportCall call(*library);
    if (!library->entry.importOpen(path.c_str(), &info))
        return false;
    infoAtOpen = info;
    sourceFile = file;
    return true;
}

void SQImportModule::closeFile()
{
    // Without a file word nothing is open. That test comes first because library may still be null
    // then, as in the destructor of a module that was never bound.
    if (info.fileWord && library->entry.importClose) {
        const ImportCall call(*library);
        library->entry.importClose(&info);
    }
    info = infoAtOpen = {};
    lastSound.reset();
    dropCaches();
}

bool SQImportModule::initialize()
{
    if (!library)
        return false;
    hasVideo = infoAtOpen.hasVideo;
    hasAudio = infoAtOpen.hasAudio;
    name = fileNamePart(sourceFile);
    // Closing the image cache also makes getFrame() decode a generator's picture each time, since
    // it looks at that cache before using the frame cache.
    if (caches == Caches::with && isGenerator()) {
        imageCache.close();
        dataCache.close();
    }
    const std::scoped_lock lock(*library);
    currentValues = library->startingValues(ValueForm::shortForm, localeString);
    return true;
}

bool SQImportModule::isGenerator()
{
    const auto record = moduleInfo();
    return record && record->kind == SQ_KIND_GENERATOR;
}

Bytes SQImportModule::getSettings()
{
    return currentValues;
}

void SQImportModule::setSettings(const Bytes& block)
{
    // Values of another size do not fit this plug-in's settings and are ignored. Before
    // initialize() the current values are empty, so nothing is accepted yet. Equal values return
    // early to keep the caches.
    if (block.size() != currentValues.size() || block == currentValues)
        return;
    currentValues = block;
    // Forgetting the last request makes the next one start the stream anew, with the new values in
    // force.
    lastSound.reset();
    dropCaches();
}

std::unique_ptr<SQDescriptionCopy> SQImportModule::copyOfSettings()
{
    return library->copyOfSettings(currentValues, ValueForm::shortForm);
}

void SQImportModule::applyClipSettings()
{
    if (currentValues.empty())
        return;
    // The library's values may be those of another clip, so they are replaced before each decode
    // or sound request.
    library->pushValues(currentValues, ValueForm::shortForm);
    library->announceValues(info.fileWord);
}

void SQImportModule::setProjectFormat(const SQProjectSettings& settings)
{
    // Goes first, because the rate and the frame count below are read from the stored format. The
    // lengths are worked out even if the format is unchanged, which is how a length from
    // setMediaLength() takes effect. At 30 frames per second, 2000 ms give 60 frames.
    SQModule::setProjectFormat(settings);
    const int rate = project.wholeRate();
    defaultLength = SQTimecode(static_cast<int>(project.framesIn(infoAtOpen.lengthMs)), rate);
    maxLength = infoAtOpen.flags & SQ_MEDIA_STRETCHABLE ? longestStill(rate) : defaultLength;
}

void SQImportModule::dropCaches()
{
    SQModule::dropCaches();
    frameCache.clear();
}

void SQImportModule::getFrame(std::uint32_t ms, SQImage& image, SQScratch& scratch)
{
    // The import locks are taken inside the lambda, so a picture found in the cache does not wait
    // for another plug-in's decode.
    const auto decode = [&] {
        const ImportCall call(*library);
        applyClipSettings();
        library->entry.importGetFrame(&info, &scratch.data, &scratch.size, ms, &image);
    };
    // A single-frame source is cached under time 0, so a request for 5000 ms finds the picture
    // made for 40 ms. The decode still gets the time asked for.
    if (caches == Caches::with && imageCache.isOpen())
        frameCache.fetch(infoAtOpen.flags & SQ_MEDIA_SINGLE_FRAME ? 0 : ms, image, decode);
    else
        decode();
}

int SQImportModule::frameWidth() const
{
    return infoAtOpen.width;
}

int SQImportModule::frameHeight() const
{
    return infoAtOpen.height;
}

// Keys are the callers' own choice, so an equal one does not prove that the request comes from
// whoever moved the stream last.
bool SQImportModule::SoundRequest::continues(const SoundRequest& last) const
{
    // After a request at 5000 ms for 40 ms, one from 5000 to 6040 ms continues the stream. An
    // earlier or later one, another format or a negative key makes it start anew.
    return streamKey >= 0 && streamKey == last.streamKey && format == last.format &&
           ms >= last.ms && ms <= last.ms + last.durationMs + longestFrameMs;
}

std::span<std::uint8_t> SQImportModule::getAudio(SQTimecode time, std::int32_t streamKey,
                                                 int durationMs, int bits, int channels, int rate)
{
    // Sound needs both entries, and startStream() calls the first without a further check.
    if (!library->entry.importSeekAudio || !library->entry.importGetAudio)
        return {};
    const auto sound = fetchAudio({streamKey,
                                   {bits, channels, rate},
                                   std::max(time.wholeMilliseconds(), 0),
                                   std::max(durationMs, 0)});
    // The converter is looked at after the fetch, because starting a stream may have set it up or
    // removed it.
    return converter ? converter->convert(sound) : sound;
}

std::span<std::uint8_t> SQImportModule::fetchAudio(const SoundRequest& request)
{
    const ImportCall call(*library);
    applyClipSettings();
    if (!lastSound || !request.continues(*lastSound))
        startStream(request);
    lastSound = request;

    std::uint8_t* buffer = nullptr;
    std::int32_t bytes = 0;
    library->entry.importGetAudio(&info, request.durationMs, &buffer, &bytes);
    // The span points into the plug-in's buffer and owns nothing. A null buffer or a count of zero
    // or less gives an empty span.
    return {buffer, buffer && bytes > 0 ? static_cast<std::size_t>(bytes) : 0};
}

void SQImportModule::startStream(const SoundRequest& request)
{
    library->entry.importSeekAudio(&info, static_cast<std::uint32_t>(request.ms));
    // A plug-in that can deliver any format reads the wanted one from the record. The formats then
    // agree and no converter is needed.
    if (info.anyFormat) {
        info.bitsPerSample = request.format.bits;
        info.channels = request.format.channels;
        info.sampleRate = request.format.rate;
    }
    const SQAudioFormat delivered{info.bitsPerSample, info.channels, info.sampleRate};
    if (delivered == request.format)
        converter.reset();
    else
        converter.emplace(delivered, request.format);
}

int SQImportModule::audioRate() const
{
    return infoAtOpen.sampleRate;
}

int SQImportModule::audioBits() const
{
    return infoAtOpen.bitsPerSample;
}

int SQImportModule::audioChannels() const
{
    return infoAtOpen.channels;
}

bool SQImportModule::canPlay() const
{
    return library && library->entry.importPlay;
}

void SQImportModule::importPlayOpen()
{
    // Like the other play calls, this needs a bound library; canPlay() also copes with none.
    if (library->entry.importPlayOpen)
        library->entry.importPlayOpen(&info);
}

void SQImportModule::importPlaySeek(SQScratch& scratch, std::uint32_t ms)
{
    lastSound.reset(); // a plug-in may have one position for playing and for delivering sound
    if (library->entry.importPlaySeek)
        library->entry.importPlaySeek(&info, &scratch.data, &scratch.size, ms);
}

void SQImportModule::importPlay()
{
    if (library->entry.importPlay)
        library->entry.importPlay(&info);
}

void SQImportModule::importPlayBlit()
{
    if (library->entry.importPlayBlit)
        library->entry.importPlayBlit(&info);
}

void SQImportModule::importPlayClose()
{
    if (library->entry.importPlayClose)
        library->entry.importPlayClose(&info);
}

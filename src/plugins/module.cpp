/*
 * Gives modules their common ground: the loaded library, the project format, the picture and data
 * caches, and default answers that a kind of module overrides where it has more to offer. All
 * modules' caches draw on two shared pools, so one module's entries can push out another's. A
 * change of project format passes through dropCaches(), which is virtual, so a derived module can
 * empty its own caches as well. The scratch buffer is a separate helper that is lent to calls that
 * make frames.
 */
#include "plugins/module.h"

#include "plugins/locale_service.h"
#include "plugins/plugin_library.h"

#include <cstdlib>

namespace {

// For all modules together: over 4000 thumbnails, and twelve minutes of sound at CD quality.
SQCachePool imagePool(32 << 20);
SQCachePool dataPool(128 << 20);

constexpr double msPerSecond = 1000;

std::uint8_t* allocate(std::int32_t size)
{
    // Taken from malloc() to match the free() calls in the destructor and in reserve().
    void* block = std::malloc(size);
    if (!block)
        throw std::bad_alloc();
    return static_cast<std::uint8_t*>(block);
}

} // namespace

SQScratch::SQScratch(std::int32_t size) : data(allocate(size)), size(size) {}

SQScratch::~SQScratch()
{
    std::free(data);
}

bool SQScratch::reserve(std::int32_t leastSize)
{
    if (size >= leastSize)
        return true;
    // The new block is obtained before the old one is freed, so a failure leaves the buffer usable
    // at its old size. The old contents are not carried over.
    void* larger = std::malloc(leastSize);
    if (!larger)
        return false;
    std::free(data);
    data = static_cast<std::uint8_t*>(larger);
    size = leastSize;
    return true;
}

SQModule::ProjectFormat::ProjectFormat(const SQProjectSettings& settings)
    : width(settings.pictureWidth), height(settings.pictureHeight), frameRate(settings.frameRate),
      background(settings.background())
{
}

double SQModule::ProjectFormat::framesIn(std::uint32_t ms) const
{
    // Multiplied first: dividing by a frame's inexact duration makes 2 s at 30 just under 60.
    return ms * frameRate / msPerSecond;
}

SQModule::SQModule(ModuleType type) : moduleType(type), imageCache(imagePool), dataCache(dataPool)
{
}

SQModule::~SQModule() = default;

bool SQModule::open(const std::string&)
{
    return false;
}

bool SQModule::initialize()
{
    return false;
}

bool SQModule::loadLibrary(PluginFamily family, const std::string& file)
{
    // On failure library is null, while sourceFile keeps its former value.
    library = SQPluginLibrary::load(family, file);
    if (library)
        sourceFile = file;
    return library;
}

bool SQModule::initializePictureModule()
{
    // A missing library and a plug-in that gives no information end the same way, with the names
    // left as they were.
    const auto info = library ? library->moduleInfo(nullptr) : std::nullopt;
    if (!info)
        return false;
    name = info->name;
    category = info->category;
    hasVideo = true;
    return true;
}

Bytes SQModule::getSettings()
{
    return {};
}

void SQModule::setSettings(const Bytes&)
{
    dropCaches();
}

bool SQModule::canResize() const
{
    return true;
}

void SQModule::setProjectFormat(const SQProjectSettings& settings)
{
    const ProjectFormat format(settings);
    // The same format again keeps the caches, which spares making their contents anew.
    if (format == project)
        return;
    project = format;
    dropCaches();
}

std::optional<SQModuleInfo> SQModule::moduleInfo()
{
    return library ? library->moduleInfo(localeString) : std::nullopt;
}

void SQModule::getFrameAt(SQTimecode time, SQImage& image, SQScratch& scratch)
{
    // Clamped while still signed: -40 ms would turn into 4294967256 as an unsigned time.
    getFrame(std::max(time.wholeMilliseconds(), 0), image, scratch);
}

// Leaves the picture as the caller prepared it.
void SQModule::getFrame(std::uint32_t, SQImage&, SQScratch&) {}

int SQModule::frameWidth() const
{
    return 0;
}

int SQModule::frameHeight() const
{
    return 0;
}

void SQModule::postProcessFrame(SQImage&) {}

bool SQModule::readCachedImage(std::int32_t key, SQImage& image)
{
    return imageCache.readImage(key, image);
}

void SQModule::writeCachedImage(std::int32_t key, const SQImage& image)
{
    imageCache.writeImage(key, image);
}

std::optional<Bytes> SQModule::readCachedData(std::int32_t key)
{
    const auto data = dataCache.read(key);
    // Returns a copy, so the caller's data does not depend on what the pool drops later.
    return data ? std::optional(*data) : std::nullopt;
}

void SQModule::writeCachedData(std::int32_t key, std::span<const std::uint8_t> data)
{
    dataCache.write(key, {data.begin(), data.end()});
}

void SQModule::dropCaches()
{
    // Emptying a cache does not close it, so an open one goes on taking entries.
    imageCache.clear();
    dataCache.clear();
}

std::span<std::uint8_t> SQModule::getAudio(SQTimecode, std::int32_t, int, int, int, int)
{
    // An empty span stands for no sound, in line with the zero rate, bits and channels below.
    return {};
}

int SQModule::audioRate() const
{
    return 0;
}

int SQModule::audioBits() const
{
    return 0;
}

int SQModule::audioChannels() const
{
    return 0;
}

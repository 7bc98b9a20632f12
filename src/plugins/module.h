#pragma once

#include "core/project_settings.h"
#include "core/timecode.h"
#include "platform/files.h"
#include "plugins/keyed_cache.h"
#include "plugins/plugin_finder.h"

#include <mutex>
#include <span>
#include <string>

class SQPluginLibrary;

// The numbers are stored in project files.
enum class ModuleType : std::int32_t {
    importer = 0,
    transition = 1,
    title = 2,
    videoEffect = 3,
    exporter = 4,
    motionPath = 5,
};

// Memory from malloc that is lent to a plug-in, which may replace it by a larger block.
struct SQScratch {
    explicit SQScratch(std::int32_t size = 1000);
    ~SQScratch();
    SQScratch(const SQScratch&) = delete;
    SQScratch& operator=(const SQScratch&) = delete;

    // The content is lost when the block has to grow. False, with the block as it was, when memory
    // is short.
    [[nodiscard]] bool reserve(std::int32_t leastSize);

    std::uint8_t* data;
    std::int32_t size;
};

// One plug-in library bound to one use: a media file, a clip's transition, effect or path, a title.
//
// A thread holds the use lock (a std::scoped_lock on the module) around pictures, sound and values
// of a module that another thread may use. What the modules of one library share is guarded inside.
class SQModule {
public:
    virtual ~SQModule();

    void lock() { useLock.lock(); }
    void unlock() { useLock.unlock(); }

    virtual bool open(const std::string& file);
    virtual bool initialize();

    // The settings block of a new clip, and a clip's block as the module's own copy.
    virtual Bytes getSettings();
    virtual void setSettings(const Bytes& block);

    virtual bool canResize() const;

    // Sets the two lengths.
    virtual void setProjectFormat(const SQProjectSettings& settings);

    // A copy of the plug-in's record, with its texts terminated; none for a title.
    std::optional<SQModuleInfo> moduleInfo();

    // The image holds the background.
    void getFrameAt(SQTimecode time, SQImage& image, SQScratch& scratch);
    virtual void getFrame(std::uint32_t ms, SQImage& image, SQScratch& scratch);
    virtual int frameWidth() const;
    virtual int frameHeight() const;
    virtual void postProcessFrame(SQImage& image);

    // Keyed caches of the track drawing. They may forget anything at any time, and do forget when
    // the clip's settings or the project's format change. Only media files and titles keep any.
    bool readCachedImage(std::int32_t key, SQImage& image);
    void writeCachedImage(std::int32_t key, const SQImage& image);
    std::optional<Bytes> readCachedData(std::int32_t key);
    void writeCachedData(std::int32_t key, std::span<const std::uint8_t> data);

    // The sound from time on, in the format asked for, valid until the next call. A request with
    // the key and format of the last one continues where that ended, as long as its time follows
    // on. Any other, and every negative key, seeks to time.
    virtual std::span<std::uint8_t> getAudio(SQTimecode time, std::int32_t streamKey,
                                             int durationMs, int bits, int channels, int rate);
    virtual int audioRate() const;
    virtual int audioBits() const;
    virtual int audioChannels() const;

    const ModuleType moduleType;
    std::string name;
    std::string sourceFile; // the media file of an import, else the library
    int category = 0;
    SQTimecode defaultLength{15};
    SQTimecode maxLength;
    bool hasVideo = false;
    bool hasAudio = false;
    bool onTransitionTrack = false;

protected:
    // What a module's pictures and lengths depend on.
    struct ProjectFormat {
        explicit ProjectFormat(const SQProjectSettings& settings);
        bool operator==(const ProjectFormat&) const = default;

        int wholeRate() const { return static_cast<int>(frameRate); }

        // In frames, with their fraction.
        double framesIn(std::uint32_t ms) const;

        int width;
        int height;
        double frameRate;
        SQColor background;
    };

    explicit SQModule(ModuleType type);

    // Sets library and sourceFile.
    bool loadLibrary(PluginFamily family, const std::string& file);

    // For the families that work on pictures: takes name and category from the plug-in.
    bool initializePictureModule();

    virtual void dropCaches();

    SQPluginLibrary* library = nullptr;
    ProjectFormat project{newProjectSettings()};
    SQKeyedCache imageCache;
    SQKeyedCache dataCache;

private:
    std::mutex useLock;
};

#pragma once

#include "core/audio_converter.h"
#include "plugins/frame_cache.h"
#include "plugins/module.h"
#include "plugins/settings_values.h"

#include <memory>

constexpr std::string_view defaultImportPlugin = "imports\\ImpKorva.dll";

// One media file, or one generated clip, of an import plug-in that scanPlugins() has listed.
class SQImportModule : public SQModule {
public:
    enum class Caches { with, without };

    // An empty pluginFile means the default.
    explicit SQImportModule(std::string pluginFile, Caches caches = Caches::with);
    ~SQImportModule() override;

    // Binds the library without opening a file.
    bool bind();

    // The same for a library that the scan need not have listed.
    bool bindUnlisted();

    bool open(const std::string& file) override;
    bool initialize() override;
    Bytes getSettings() override;
    void setSettings(const Bytes& block) override;
    void setProjectFormat(const SQProjectSettings& settings) override;
    void getFrame(std::uint32_t ms, SQImage& image, SQScratch& scratch) override;
    int frameWidth() const override;
    int frameHeight() const override;
    std::span<std::uint8_t> getAudio(SQTimecode time, std::int32_t streamKey, int durationMs,
                                     int bits, int channels, int rate) override;
    int audioRate() const override;
    int audioBits() const override;
    int audioChannels() const override;

    bool isGenerator();

    // What the plug-in said when it opened the file. Any thread may read it without a lock.
    const SQImportInfo& mediaInfo() const { return infoAtOpen; }

    // For a source without a length of its own; counts from the next setProjectFormat().
    void setMediaLength(std::uint32_t ms) { info.lengthMs = infoAtOpen.lengthMs = ms; }

    // The clip's values to edit, or null when the plug-in has no settings. A new module has those
    // of the plug-in's settings file. The edited values go to SQObject::setSettings().
    std::unique_ptr<SQDescriptionCopy> copyOfSettings();

    // The play entries; one that the plug-in lacks does nothing.
    bool canPlay() const;
    void importPlayOpen();
    void importPlaySeek(SQScratch& scratch, std::uint32_t ms);
    void importPlay();
    void importPlayBlit();
    void importPlayClose();

    const std::string pluginFile;

    // The record that the plug-in works in, for the player's fields. Sound requests rewrite it on
    // other threads, so facts about the file are read from mediaInfo().
    SQImportInfo info{};

private:
    struct SoundRequest {
        std::int32_t streamKey;
        SQAudioFormat format;
        std::int64_t ms;
        int durationMs;

        bool continues(const SoundRequest& last) const;
    };

    void closeFile();
    void dropCaches() override;

    // Only inside an import call.
    void applyClipSettings();
    void startStream(const SoundRequest& request);

    std::span<std::uint8_t> fetchAudio(const SoundRequest& request);

    const Caches caches;
    SQImportInfo infoAtOpen{};
    Bytes currentValues;
    SQFrameCache frameCache;
    std::optional<SoundRequest> lastSound;
    std::optional<SQAudioConverter> converter; // while the stream needs one
};

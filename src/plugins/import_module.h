#pragma once

#include "plugins/module.h"
#include "plugins/settings_values.h"

#include <memory>

constexpr std::string_view defaultImportPlugin = "imports\\ImpKorva.dll";

// One media file, or one generated clip, of an import plug-in that scanPlugins() has listed.
class SQImportModule : public SQModule {
public:
    enum class Caches { with, without };

    explicit SQImportModule(std::string pluginFile, Caches caches = Caches::with);
    ~SQImportModule() override;

    // Binds the library without opening a file.
    bool bind();
    bool open(const std::string& file) override;
    bool initialize() override;

    bool isGenerator();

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
    SQImportInfo info{};
};

#pragma once

#include "plugins/module.h"

class QWidget;

// One export plug-in, usable once initialize() has succeeded.
class SQExportModule : public SQModule {
public:
    explicit SQExportModule(std::string pluginFile);

    bool initialize() override;

    void exportConfig(QWidget* owner, SQExportParams& params);
    bool exportStart(SQExportParams& params, int totalFrames);
    void exportEncode(const SQImage& frame, std::span<const std::uint8_t> audio);
    void exportEnd();

    // Why the export has failed; none while all is well, or when the plug-in cannot tell.
    std::optional<std::string> exportError();

    const std::string pluginFile;
};

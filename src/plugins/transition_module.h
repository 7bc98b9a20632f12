#pragma once

#include "plugins/module.h"

class QImage;
class QWidget;

class SQTransitionModule : public SQModule {
public:
    SQTransitionModule();

    bool open(const std::string& file) override;
    bool initialize() override;

    // The plug-in's defaults, with its custom data zeroed.
    Bytes getSettings() override;

    void setProjectFormat(const SQProjectSettings& settings) override;

    // One whole use of the plug-in with a clip's settings block, or with the defaults when that is
    // too short. The pictures are handed over B first when the block says so.
    void generateTransition(const Bytes& settings, int progress, const SQImage& a, const SQImage& b,
                            SQImage& out);

    bool hasCustomConfig() const;

    // Runs the plug-in's own dialog on a clip's block, or on none. Main thread, with no lock held.
    void customTransitionConfig(QWidget* owner, Bytes* settings, const SQHostRecord& host);

    // One of the plug-in's numbered bitmaps, with magenta made transparent; null when it has none.
    QImage bitmap(int id);

private:
    // The block with all that the plug-in will read: its record and its custom data.
    Bytes completed(Bytes settings);

    std::int32_t customSize = 0;
    Bytes renderBlock; // what generateTransition() hands over; under the library's lock
};

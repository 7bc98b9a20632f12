#pragma once

#include "plugins/module.h"
#include "plugins/settings_values.h"

#include <memory>

// One entry of a clip's effect chain.
class SQVideoEffectModule : public SQModule {
public:
    SQVideoEffectModule();

    bool open(const std::string& file) override;
    bool initialize() override;

    // With the module's values, or with those that an editor has not stored yet.
    void generateVideoEffect(const SQImage& source, SQImage& target, int progress);
    void generateVideoEffect(const Bytes& otherValues, const SQImage& source, SQImage& target,
                             int progress);

    // The module's values to edit, or null when the plug-in has no settings.
    std::unique_ptr<SQDescriptionCopy> copyOfSettings();

    // Lets the plug-in answer the choice of a radio that asks for it, by changing the copy's
    // values.
    void askPlugin(SQDescriptionCopy& settings, int chosenRadio);

    Bytes values; // at first the plug-in's defaults and its settings file

    // The stretch in which the effect applies, as times into the clip.
    SQTimecode effectStart;
    SQTimecode effectEnd;
};

#pragma once

#include "common/picture.h"
#include "common/settings_table.h"

struct EffectFrame {
    const SQImage& source;
    const SQImage& target;
    double progress; // 0 to 1
    const SettingsTable& settings;
};

struct Effect {
    int32_t category;
    Phrase name;
    Phrase description;
    // Project files hold the values in this order, so new settings go to the end.
    std::vector<SettingGroup> settings;
    // Writes every pixel of the frame's target.
    void (*draw)(const EffectFrame& frame);
};

// Each plug-in defines this; effect.cpp makes the entry points of it.
extern const Effect effect;

// The setting by which an effect stays as it is, sets in or wears off over its time.
Setting courseSetting(int32_t id);
// How much of the effect that setting asks for in this frame, 0 to 1.
double courseAt(const EffectFrame& frame, int32_t id);

Setting colorSetting(int32_t id, Pixel defaultColor);

#pragma once

#include "common/plane.h"
#include "common/settings_table.h"

struct MotionPath {
    int32_t category;
    Phrase name;
    Phrase description;
    // Of a new clip, which ends at the whole picture.
    SQPathPoint start;
    // They follow the settings that all paths have. Ids begin at firstOwnSetting.
    std::vector<SettingGroup> settings{};
    // Optional. Takes the picture from where the points put it; `way` runs from 0 to 1.
    Plane (*pose)(const Plane& flat, double way, const SettingsTable& settings) = nullptr;
};

constexpr int32_t firstOwnSetting = 10;
constexpr int32_t topLeftAnchor = 1;
constexpr int32_t centreAnchor = 5;

// Each plug-in defines this; path.cpp makes the entry points of it.
extern const MotionPath motionPath;

constexpr SQPathPoint pathPoint(int32_t x, int32_t y, int32_t size, int32_t anchor)
{
    return {1, x, y, size, size, anchor, 0, {}};
}

// Paints the picture in one level of blue, which a radio button has the plug-in set. While the file
// "gate" exists a call does not return, and makes the file "at-gate".

#include "common/module_info.h"
#include "common/picture.h"
#include "common/settings_table.h"

#include <filesystem>
#include <fstream>
#include <thread>

namespace {

enum Id { group = 1, level, byHand, full };

SettingsTable settings(
    "Gate", {{group,
              "",
              {Setting::number(level, "Level", 0, 255, 10), Setting::radio(byHand, "By hand", true),
               Setting::radio(full, "Full", false).withFlags(SQ_ITEM_ASKS_PLUGIN)}}});

} // namespace

const SQModuleInfo* moduleInfo20(int32_t, SQLocaleString)
{
    static const SQModuleInfo info = makeModuleInfo("Gate", "", SQ_EFFECT_SPECIAL);
    return &info;
}

SQSettingsDescription* moduleGUI20(int32_t language, SQLocaleString)
{
    SQSettingsDescription* description = settings.describe(language);
    if (description->hostWord == full)
        description->firstGroup->firstItem->value = 255;
    return description;
}

void generateVideoEffect(const SQImage*, SQImage* target, int32_t)
{
    while (std::filesystem::exists("gate")) {
        std::ofstream("at-gate").flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    fillPicture(*target, pixelOf(0, 0, settings.value(level)));
}

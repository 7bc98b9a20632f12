// A path with a point in between, and with one setting that it keeps for each end in that point:
// the level of blue in which it paints its half of the clip.

#include "common/module_info.h"
#include "common/picture.h"
#include "common/settings_table.h"

namespace {

enum Id { group = 1, level };

SettingsTable settings("Shade", {{group, "", {Setting::number(level, "Level", 0, 255, 0)}}});
SQPathRecord record;

uint8_t& levelOfShownPoint()
{
    return record.point[settings.describe(0)->hostWord == 0 ? 0 : 1].pluginArea[0];
}

} // namespace

const SQModuleInfo* moduleInfo20(int32_t, SQLocaleString)
{
    static const SQModuleInfo info = makeModuleInfo("Shade", "", SQ_PATH_2D);
    return &info;
}

SQSettingsDescription* moduleGUI20(int32_t, SQLocaleString)
{
    settings.describe(0)->firstGroup->firstItem->value = levelOfShownPoint();
    return settings.describe(0);
}

void setModuleGUIResult20()
{
    levelOfShownPoint() = static_cast<uint8_t>(settings.value(level));
}

SQPathRecord* pathInfo()
{
    return &record;
}

void resetPathInfo(double, double, int32_t, int32_t)
{
    record = {};
    record.point[0] = {0, 0, 0, 50, 50, 1, 0, {10}};
    record.point[1] = {0, 150, 100, 50, 50, 1, 0, {20}};
    record.point[2] = {1, 60, 200, 50, 50, 1, 0, {}};
}

void generatePath(const SQImage*, SQImage* target, int32_t progress)
{
    fillPicture(*target, pixelOf(0, 0, record.point[progress > SQ_EFFECT_END / 2].pluginArea[0]));
}

/* Its level is the x of the point that the editor shows. */
#include "spy.h"

enum { endPointWord = 9 };

static SQPathRecord record;

SQPathRecord* pathInfo(void)
{
    return &record;
}

void resetPathInfo(double scaleX, double scaleY, int32_t width, int32_t height)
{
    /* Fields that are not named become zero, so the second point starts at x 0 and the first at
       10. */
    record = (SQPathRecord){.scaleX = scaleX, .scaleY = scaleY};
    record.point[0] = (SQPathPoint){.x = 10, .width = width, .height = height};
}

static SQPathPoint* shownPoint(void)
{
    /* The comparison yields 0 or 1 and serves as the index: a host word of 9 selects point[1]. */
    return &record.point[settings.hostWord == endPointWord];
}

SQSettingsDescription* moduleGUI20(int32_t languageIndex, SQLocaleString localeString)
{
    level.value = shownPoint()->x;
    return describeSettings(languageIndex, localeString);
}

void setModuleGUIResult20(void)
{
    /* Reaches the point that moduleGUI20 loaded only if hostWord is still the same. */
    shownPoint()->x = level.value;
}

void generatePath(const SQImage* source, SQImage* target, int32_t progress)
{
    (void)source;
    note("generate %d scales %g %g", progress, record.scaleX, record.scaleY);
    pixelsOf(target)[0] = record.point[0].x;
    pixelsOf(target)[1] = level.value;
}

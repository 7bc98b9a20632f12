/*
 * Makes the plug-in's entry points out of the one `motionPath` that it is linked with. The host
 * gets a pointer to a shared record of path points, which resetPathInfo fills for a new clip. For
 * each frame, generatePath turns progress into a way, finds the flat placement on the legs between
 * the points, lets the path's own `pose` change it and draws the source there. The shared settings
 * table is read for the gentle option and handed on to `pose`.
 */
#include "vidpath/path.h"

#include "common/module_info.h"

#include <cmath>

namespace {

// These have to stay below firstOwnSetting, where the ids of each path's own settings begin.
enum Id { motionGroup = 1, gentle };

constexpr int32_t furthestPosition = 4000;
constexpr int32_t leastSize = 10;
constexpr int32_t greatestSize = 9000;
constexpr int32_t anchorsPerRow = 3;
constexpr size_t startPoint = 0;
constexpr size_t endPoint = 1;

// The one state between calls besides the settings. pathInfo hands out its address and not a copy,
// so points written through that pointer count from the next frame on.
SQPathRecord record;

std::vector<SettingGroup> allSettings()
{
    std::vector<SettingGroup> groups = motionPath.settings;
    // The shared group goes in front of the path's own ones, in a copy, as `motionPath` is const.
    groups.insert(groups.begin(),
                  {motionGroup,
                   {"Motion", "Bewegung"},
                   {Setting::checkBox(
                       gentle, {"Start and stop gently", "Sanft anfahren und anhalten"}, false)}});
    return groups;
}

// Made on first use, when `motionPath` is sure to exist.
SettingsTable& settings()
{
    static SettingsTable table(motionPath.name, allSettings());
    return table;
}

// With 1 for the whole picture, for which the editor's square stands at any output size.
struct Placement {
    double left = 0;
    double top = 0;
    double width = 1;
    double height = 1;
};

Placement placementOf(const SQPathPoint& point)
{
    // A default frame is the whole picture, whatever its other fields hold.
    if (point.defaultFrame == 1)
        return {};
    // Clamped before the division, so stray values in a record can neither give an empty picture
    // nor one that is far out of reach.
    const auto share = [](int32_t value, int32_t least, int32_t greatest) {
        return double(std::clamp(value, least, greatest)) / +SQ_PATH_EDITOR_SIZE;
    };
    const double width = share(point.width, leastSize, greatestSize);
    const double height = share(point.height, leastSize, greatestSize);
    // Anchors count from 1 to 9 in rows of three. 5 gives row 1 and column 1, so `x` and `y` mean
    // the centre and half the size is taken off; 9 gives 2 and 2, which takes off all of it.
    const auto [anchorRow, anchorColumn] =
        std::div(std::clamp(point.anchor, 1, anchorsPerRow * anchorsPerRow) - 1, anchorsPerRow);
    return {share(point.x, -furthestPosition, furthestPosition) - width * anchorColumn / 2,
            share(point.y, -furthestPosition, furthestPosition) - height * anchorRow / 2, width,
            height};
}

// Every leg between two points takes the same time.
Plane flatPlaneAt(double way)
{
    std::vector<Placement> stops{placementOf(record.point[startPoint])};
    // The record keeps the end at index 1 and further points behind it, but on the way they lie
    // between start and end.
    for (const SQPathPoint& point : std::span(record.point).subspan(endPoint + 1))
        if (point.inUse == 1)
            stops.push_back(placementOf(point));
    stops.push_back(placementOf(record.point[endPoint]));

    const double legsDone = way * double(stops.size() - 1);
    // With three stops a `way` of 0.75 makes 1.5 legs: leg 1, half done. At 1 the count would
    // point past the last leg, so it is held there and the fraction becomes 1. There are at least
    // two stops, so the subtraction can't wrap.
    const size_t leg = std::min(size_t(legsDone), stops.size() - 2);
    const auto between = [&](double Placement::*field) {
        return std::lerp(stops[leg].*field, stops[leg + 1].*field, legsDone - double(leg));
    };
    return Plane::covering(between(&Placement::left), between(&Placement::top),
                           between(&Placement::width), between(&Placement::height));
}

} // namespace

const SQModuleInfo* moduleInfo20(int32_t languageIndex, SQLocaleString)
{
    // Made on the first call, like the settings, because `motionPath` is initialised in another
    // source file and the order between files isn't fixed.
    static const ModuleCard card(motionPath.category, motionPath.name, motionPath.description);
    return card.in(languageIndex);
}

SQSettingsDescription* moduleGUI20(int32_t languageIndex, SQLocaleString)
{
    return settings().describe(languageIndex);
}

SQPathRecord* pathInfo()
{
    return &record;
}

void resetPathInfo(double scaleX, double scaleY, int32_t, int32_t)
{
    // Clears the points added earlier too, so only start and end remain.
    record = {};
    record.point[startPoint] = motionPath.start;
    record.point[endPoint] = pathPoint(0, 0, SQ_PATH_EDITOR_SIZE, topLeftAnchor);
    record.scaleX = scaleX;
    record.scaleY = scaleY;
}

void generatePath(const SQImage* source, SQImage* target, int32_t progress)
{
    // Progress outside the range is held at the ends, as `flatPlaneAt` needs a `way` from 0 to 1.
    const double time = std::clamp(double(progress) / +SQ_EFFECT_END, 0.0, 1.0);
    const double way = settings().isOn(gentle) ? eased(time) : time;
    const Plane flat = flatPlaneAt(way);
    // An overlay is keyed afterwards by the colour that the target holds, so that colour must not
    // be blended into the picture: neither at its rim nor around the letters of a title.
    drawPlane(*source, *target, motionPath.pose ? motionPath.pose(flat, way, settings()) : flat,
              {.key = rowOf(*target, 0)[0]});
}

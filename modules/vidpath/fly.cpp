/*
 * Adds a turn and a tilt in space to the movement that path.cpp works out. The settings hold both
 * angles for the start and for the end, and `pose` takes the values between them for the current
 * point of the way.
 */
#include "vidpath/path.h"

#include <cmath>

namespace {

// Counting from firstOwnSetting keeps these ids apart from those that path.cpp gives to the shared
// settings.
enum Id { startGroup = firstOwnSetting, startTurn, startTilt, endGroup, endTurn, endTilt };

// Two full turns either way. An angle beyond 360 makes the picture spin on its way.
constexpr int32_t furthestAngle = 720;

Setting turnSetting(Id id, int32_t degrees)
{
    return Setting::number(id, {"Turn", "Drehung"}, -furthestAngle, furthestAngle, degrees)
        .withHelp({"Degrees around the vertical", "Grad um die Senkrechte"});
}

Setting tiltSetting(Id id, int32_t degrees)
{
    return Setting::number(id, {"Tilt", "Neigung"}, -furthestAngle, furthestAngle, degrees)
        .withHelp({"Degrees around the horizontal", "Grad um die Waagerechte"});
}

// `way` already includes the gentle start and stop. With the default turn from -70 to 0, a `way`
// of 0.5 gives -35 degrees.
Plane pose(const Plane& flat, double way, const SettingsTable& settings)
{
    const auto between = [&](Id start, Id end) {
        return std::lerp(settings.value(start), settings.value(end), way);
    };
    // Both rotations pivot on the flat plane's centre, so the picture's middle stays where the
    // path's points put it.
    return flat.turned(between(startTurn, endTurn), flat.centre())
        .tilted(between(startTilt, endTilt), flat.centre());
}

} // namespace

const MotionPath motionPath{
    .category = SQ_PATH_3D,
    .name = {"Fly", "Flug"},
    .description = {"Flies the picture from its start to its end placement, turning it in space.",
                    "Lässt das Bild von der Anfangs- zur Endlage fliegen und dreht es im Raum."},
    .start = pathPoint(150, 50, 70, centreAnchor),
    .settings = {{startGroup,
                  {"At the start", "Am Anfang"},
                  {turnSetting(startTurn, -70), tiltSetting(startTilt, -30)}},
                 {endGroup,
                  {"At the end", "Am Ende"},
                  {turnSetting(endTurn, 0), tiltSetting(endTilt, 0)}}},
    .pose = pose};

/*
 * Draws the source as a flat plane that is scaled, turned and tilted about its own centre, over a
 * plain background. One amount, taken from the course setting, drives size and both angles
 * together, so they change in step.
 */
#include "common/plane.h"
#include "videofx/effect.h"

#include <cmath>

namespace {

enum Id { group = 1, turn, tilt, size, course, backgroundGroup, background };

void draw(const EffectFrame& frame)
{
    const SettingsTable& settings = frame.settings;
    const double amount = courseAt(frame, course);
    // An amount of 0 gives the full picture and 1 the size that is set; at 80 %, half the amount
    // gives 0.9.
    const Plane flat = Plane::centred(std::lerp(1.0, settings.share(size), amount));
    // Must come before the plane, which may leave parts of the target uncovered.
    fillPicture(frame.target, opaque | settings.value(background));
    // The turn comes before the tilt, and swapping them gives another pose. Both pivot on the flat
    // plane's centre, which therefore stays where it is.
    drawPlane(frame.source, frame.target,
              flat.turned(settings.value(turn) * amount, flat.centre())
                  .tilted(settings.value(tilt) * amount, flat.centre()));
}

} // namespace

const Effect effect{
    .category = SQ_EFFECT_PERSPECTIVE,
    .name = {"Tilt", "Neigen"},
    .description = {"Turns and tilts the picture in space.", "Dreht und neigt das Bild im Raum."},
    .settings = {{group,
                  "",
                  {Setting::number(turn, {"Turn", "Drehung"}, -180, 180, 35)
                       .withHelp({"Degrees around the vertical", "Grad um die Senkrechte"}),
                   Setting::number(tilt, {"Tilt", "Neigung"}, -180, 180, 0)
                       .withHelp({"Degrees around the horizontal", "Grad um die Waagerechte"}),
                   Setting::number(size, {"Size", "Größe"}, 10, 200, 80)
                       .withHelp({"In % of the picture", "In % des Bildes"}),
                   courseSetting(course)}},
                 {backgroundGroup,
                  {"Background", "Hintergrund"},
                  {colorSetting(background, black)}}},
    .draw = draw};

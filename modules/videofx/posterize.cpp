/*
 * Rounds the level of each colour channel to one of a few evenly spaced values, so smooth shading
 * breaks into flat steps.
 */
#include "videofx/effect.h"

#include <cmath>

namespace {

enum Id { group = 1, levels };

void draw(const EffectFrame& frame)
{
    // The count includes both ends, so 4 levels make 3 steps: 0.4 * 3 rounds to 1 and gives 1/3.
    // The least setting, 2, keeps the divisor at 1.
    const double steps = frame.settings.value(levels) - 1;
    mapChannels(frame.source, frame.target,
                [=](double level) { return std::round(level * steps) / steps; });
}

} // namespace

const Effect effect{
    .category = SQ_EFFECT_PAINT,
    .name = {"Posterize", "Plakat"},
    .description = {"Paints the picture in a few flat colors, like a poster.",
                    "Malt das Bild in wenigen flächigen Farben wie ein Plakat."},
    .settings = {{group,
                  "",
                  {Setting::number(levels, {"Levels", "Stufen"}, 2, 32, 4)
                       .withHelp({"Each of red, green and blue", "Je für Rot, Grün und Blau"})}}},
    .draw = draw};

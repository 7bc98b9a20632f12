/*
 * Stretches or flattens each channel level around the middle, then shifts it. Both amounts are
 * scaled by the course setting, so at an amount of 0 the slope is 1, the lift is 0 and the levels
 * map to themselves.
 */
#include "videofx/effect.h"

#include <cmath>

namespace {

enum Id { group = 1, brightness, contrast, course };

constexpr double steepestSlope = 4;

void draw(const EffectFrame& frame)
{
    const double amount = courseAt(frame, course);
    const double lift = frame.settings.share(brightness) * amount;
    const double spread = frame.settings.share(contrast) * amount;
    // Both branches meet at 1 for a spread of 0. Downwards the slope falls evenly, to 0 at -1,
    // where all levels coincide; upwards it grows by powers, to 2 at 0.5 and 4 at 1.
    const double slope = spread < 0 ? 1 + spread : std::pow(steepestSlope, spread);
    mapChannels(frame.source, frame.target,
                [=](double level) { return (level - 0.5) * slope + 0.5 + lift; });
}

} // namespace

const Effect effect{
    .category = SQ_EFFECT_COLOR_ADJUST,
    .name = {"Brightness and Contrast", "Helligkeit und Kontrast"},
    .description = {"Makes the picture brighter or darker, harder or flatter.",
                    "Macht das Bild heller oder dunkler, härter oder flauer."},
    .settings = {{group,
                  "",
                  {Setting::number(brightness, {"Brightness", "Helligkeit"}, -100, 100, 10)
                       .withHelp({"0 changes nothing", "0 ändert nichts"}),
                   Setting::number(contrast, {"Contrast", "Kontrast"}, -100, 100, 20)
                       .withHelp({"0 changes nothing", "0 ändert nichts"}),
                   courseSetting(course)}}},
    .draw = draw};

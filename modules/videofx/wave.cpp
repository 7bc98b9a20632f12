/*
 * Shifts each row of the picture sideways by a sine that runs down the picture as the effect
 * progresses. The shifts are worked out once per row and then looked up for every pixel.
 */
#include "videofx/effect.h"

#include <cmath>
#include <numbers>

namespace {

enum Id { group = 1, height, waves, cycles, course };

constexpr double highestWave = 0.1; // of the picture's width

void draw(const EffectFrame& frame)
{
    const SettingsTable& settings = frame.settings;
    const SQImage& target = frame.target;
    // A share of the width: a height of 30 % at full course gives 0.1 * 0.3 = 0.03.
    const double amplitude = highestWave * settings.share(height) * courseAt(frame, course);
    const double phase = settings.value(cycles) * frame.progress;
    std::vector<double> shifts;
    for (uint32_t y = 0; y < target.height; ++y) {
        // Counts in whole waves. As the phase is subtracted, a crest moves down while progress
        // grows, and a whole number of cycles ends in the position where it began.
        const double turns = settings.value(waves) * placeOf(y, target.height) - phase;
        shifts.push_back(amplitude * std::sin(2 * std::numbers::pi * turns));
    }
    paintPicture(target, [&](double u, double v) {
        // Cutting off the fraction gives the pixel's row again, which needs `v` to stay below 1.
        return sample(frame.source, u + shifts[size_t(v * target.height)], v);
    });
}

} // namespace

const Effect effect{
    .category = SQ_EFFECT_2D_WARP,
    .name = {"Wave", "Welle"},
    .description = {"Sends waves down the picture.", "Lässt Wellen durch das Bild laufen."},
    .settings = {{group,
                  "",
                  {Setting::number(height, {"Height", "Höhe"}, 0, 100, 30)
                       .withHelp({"How far the picture sways", "Wie weit das Bild schwingt"}),
                   Setting::number(waves, {"Waves", "Wellen"}, 1, 20, 3)
                       .withHelp({"From top to bottom", "Von oben bis unten"}),
                   Setting::number(cycles, {"Cycles", "Durchläufe"}, 0, 999, 3)
                       .withHelp({"Over the whole effect", "Während des ganzen Effekts"}),
                   courseSetting(course)}}},
    .draw = draw};

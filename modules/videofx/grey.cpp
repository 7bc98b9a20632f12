/*
 * Replaces each pixel, wholly or in part, by a tone that depends on its brightness alone. draw()
 * first fills a table with one tone per brightness level, either neutral gray or tinted through
 * toned(), so the tint is worked out once per level and not once per pixel.
 */
#include "videofx/effect.h"

#include <array>

namespace {

enum Id { group = 1, strength, course, tinted, tintGroup, tint };

constexpr Pixel sepia = 0xFFA47C52;

// From black through the tint to white; the tint stands where its own brightness puts it.
Pixel toned(int luma, Pixel color)
{
    // Keeping the middle off both ends prevents a division by zero below when the tint is pure
    // black or white.
    const int middle = std::clamp(lumaOf(color), 1, channelMaximum - 1);
    // For a tint of brightness 100, a luma of 50 lands halfway between black and the tint.
    if (luma < middle)
        return mix(black, color, weightOf(double(luma) / middle));
    return mix(color, white, weightOf(double(luma - middle) / (channelMaximum - middle)));
}

void draw(const EffectFrame& frame)
{
    const SettingsTable& settings = frame.settings;
    std::array<Pixel, channelMaximum + 1> tones;
    for (int luma = 0; luma <= channelMaximum; ++luma)
        tones[luma] = settings.isOn(tinted) ? toned(luma, opaque | settings.value(tint))
                                            : pixelOf(luma, luma, luma);
    // At weight 0 the pixel keeps its color; at full weight only the tone is left.
    const int weight = weightOf(settings.share(strength) * courseAt(frame, course));
    mapPixels(frame.source, frame.target,
              [&](Pixel pixel) { return mix(pixel, tones[lumaOf(pixel)], weight); });
}

} // namespace

const Effect effect{
    .category = SQ_EFFECT_COLOR,
    .name = {"Gray Scale", "Graustufen"},
    .description = {"Takes the color out of the picture, or tones it in a single one.",
                    "Nimmt dem Bild die Farbe oder tönt es einfarbig."},
    .settings = {{group,
                  "",
                  {Setting::number(strength, {"Strength", "Stärke"}, 0, 100, 100)
                       .withHelp({"100 leaves no color", "100 lässt keine Farbe übrig"}),
                   courseSetting(course),
                   Setting::checkBox(tinted, {"Tinted", "Getönt"}, false).enabling({tintGroup})}},
                 {tintGroup, {"Tint", "Tönung"}, {colorSetting(tint, sepia)}}},
    .draw = draw};

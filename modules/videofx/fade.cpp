/*
 * Mixes the whole picture with a single color, by a weight that follows the frame's progress.
 */
#include "videofx/effect.h"

namespace {

enum Id { wayGroup = 1, fadeIn, fadeOut, colorGroup, color };

void draw(const EffectFrame& frame)
{
    // Only fadeOut is read; when it is off, the picture fades in. At progress 0.25 the color's
    // share is 0.25 fading out and 0.75 fading in.
    const double faded = frame.settings.isOn(fadeOut) ? frame.progress : 1 - frame.progress;
    // The color setting comes without alpha, hence the added `opaque`.
    mixWithColor(frame.source, opaque | frame.settings.value(color), frame.target, weightOf(faded));
}

} // namespace

const Effect effect{.category = SQ_EFFECT_FADE,
                    .name = {"Fade", "Ein- und Ausblenden"},
                    .description = {"Fades the picture in from a color or out to it.",
                                    "Blendet das Bild aus einer Farbe ein oder in sie aus."},
                    .settings = {{wayGroup,
                                  {"Direction", "Richtung"},
                                  {Setting::radio(fadeIn, {"Fade in", "Einblenden"}, true),
                                   Setting::radio(fadeOut, {"Fade out", "Ausblenden"}, false)}},
                                 {colorGroup, {"Color", "Farbe"}, {colorSetting(color, black)}}},
                    .draw = draw};

/*
 * Mixes A straight into B, or fades A to a colour and then the colour to B.
 */
#include "vidtrans/transition.h"

#include <cmath>

namespace {

enum Preset { directly = 1, throughColor };

void draw(const TransitionFrame& frame)
{
    // By way of the colour, its weight is 0.5 at a progress of 0.25 and full at 0.5. The pictures
    // change over at that moment, when neither can be seen.
    if (frame.settings.preset == directly)
        mixPictures(frame.a, frame.b, frame.out, weightOf(frame.progress));
    else
        mixWithColor(frame.progress < 0.5 ? frame.a : frame.b, frame.settings.color, frame.out,
                     weightOf(1 - std::abs(2 * frame.progress - 1)));
}

} // namespace

const Transition transition{
    .category = SQ_TRANSITION_DISSOLVE,
    .name = {"Dissolve", "Überblenden"},
    .description = {"One picture fades into the other, directly or by way of a color.",
                    "Ein Bild geht weich in das andere über, direkt oder über eine Farbe."},
    .draw = draw,
    .presetCount = throughColor,
    .colorKind = SQ_CUSTOM_COLOR};

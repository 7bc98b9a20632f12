/*
 * Copies one picture whole and lays the other over it at an offset that grows with the progress,
 * so both cases fill the frame.
 */
#include "vidtrans/transition.h"

namespace {

enum Preset { slideIn = 1, slideOut };

void draw(const TransitionFrame& frame)
{
    if (frame.settings.preset == slideIn) {
        copyPicture(frame.a, frame.out);
        // Rises from minus the whole way to 0: a quarter of the way across 640 pixels it is 160 -
        // 640 = -480.
        drawMoved(frame, frame.b, wayCovered(frame) - wholeWay(frame));
    } else {
        copyPicture(frame.b, frame.out);
        drawMoved(frame, frame.a, wayCovered(frame));
    }
}

} // namespace

const Transition transition{
    .category = SQ_TRANSITION_SLIDE,
    .name = {"Slide", "Gleiten"},
    .description = {"The new picture slides over the old one, or the old one slides away.",
                    "Das neue Bild gleitet über das alte, oder das alte gleitet davon."},
    .draw = draw,
    .presetCount = slideOut,
    .usesDirection = true};

/*
 * Moves both pictures along by the same way.
 */
#include "vidtrans/transition.h"

namespace {

void draw(const TransitionFrame& frame)
{
    drawMoved(frame, frame.a, wayCovered(frame));
    // B stays one whole way behind A, so its leading edge touches A's trailing one, and it is in
    // place when the whole way is covered.
    drawMoved(frame, frame.b, wayCovered(frame) - wholeWay(frame));
}

} // namespace

const Transition transition{.category = SQ_TRANSITION_PUSH,
                            .name = {"Push", "Schieben"},
                            .description = {"The new picture pushes the old one out.",
                                            "Das neue Bild schiebt das alte hinaus."},
                            .draw = draw,
                            .usesDirection = true};

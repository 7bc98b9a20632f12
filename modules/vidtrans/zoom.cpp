/*
 * Copies one picture whole and draws the other over it on a centred plane, whose size follows the
 * progress.
 */
#include "common/plane.h"
#include "vidtrans/transition.h"

namespace {

enum Preset { zoomIn = 1, zoomOut };

void draw(const TransitionFrame& frame)
{
    if (frame.settings.preset == zoomIn) {
        copyPicture(frame.a, frame.out);
        drawPlane(frame.b, frame.out, Plane::centred(frame.progress));
    } else {
        copyPicture(frame.b, frame.out);
        // The size falls as the progress rises: at progress 0.25 the old picture still has 0.75.
        drawPlane(frame.a, frame.out, Plane::centred(1 - frame.progress));
    }
}

} // namespace

const Transition transition{
    .category = SQ_TRANSITION_ZOOM,
    .name = "Zoom",
    .description = {"The new picture grows from the center, or the old one shrinks into it.",
                    "Das neue Bild wächst aus der Mitte, oder das alte schrumpft dorthin."},
    .draw = draw,
    .presetCount = zoomOut};

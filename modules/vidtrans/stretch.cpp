#include "common/plane.h"
#include "vidtrans/transition.h"

namespace {

enum Preset { squeezeOut = 1, stretchOver };

// The part of the picture between two marks on the way, each 0 to 1.
Plane strip(const TransitionSettings& settings, double from, double to)
{
    const double start = settings.runsBackward() ? 1 - to : from;
    return settings.runsVertically() ? Plane::covering(0, start, 1, to - from)
                                     : Plane::covering(start, 0, to - from, 1);
}

void draw(const TransitionFrame& frame)
{
    // On a pixel boundary, so that the two strips leave no line between them.
    const double seam = double(wayCovered(frame)) / wholeWay(frame);
    if (frame.settings.preset == squeezeOut)
        drawPlane(frame.a, frame.out, strip(frame.settings, seam, 1));
    else
        copyPicture(frame.a, frame.out);
    drawPlane(frame.b, frame.out, strip(frame.settings, 0, seam));
}

} // namespace

const Transition transition{
    .category = SQ_TRANSITION_STRETCH,
    .name = {"Stretch", "Dehnen"},
    .description =
        {"The new picture unfolds from an edge and squeezes or covers the old one.",
         "Das neue Bild entfaltet sich vom Rand her und staucht oder verdeckt das alte."},
    .draw = draw,
    .presetCount = stretchOver,
    .usesDirection = true};

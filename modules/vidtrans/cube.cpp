/*
 * Shows A and B as two neighbouring sides of a cube that makes a quarter turn. `draw` fills the
 * background and calls `drawFace` twice with turns that are one apart, so B is in front just when
 * A has reached the side.
 */
#include "common/plane.h"
#include "vidtrans/transition.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double quarterTurn = 90;
constexpr Vector3 cubeCentre{0.5, 0.5, 0.5};
constexpr double furthestRetreat = 0.35; // half-way, so that the leading edge stays in view
constexpr double sideShade = 0.6;

// `turn` counts quarter turns; the face is in front at 0.
void drawFace(const TransitionFrame& frame, const SQImage& picture, double turn)
{
    const double degrees = turn * (frame.settings.runsBackward() ? -quarterTurn : quarterTurn);
    Plane face = frame.settings.runsVertically() ? Plane().tilted(degrees, cubeCentre)
                                                 : Plane().turned(degrees, cubeCentre);
    // The retreat is 0 at turns of 0 and 1 and greatest at a half. For turns of t and t - 1 it is
    // the same, so both faces move back together and stay joined at their common edge.
    face.corner.z += furthestRetreat * std::sin(std::numbers::pi * std::abs(turn));
    // A face seen from behind is left out. The shade grows with the square of the turn: 0 in
    // front, 0.15 half-way and 0.6 at the side.
    if (face.facesViewer())
        drawPlane(picture, frame.out, face, {.shade = sideShade * turn * turn});
}

void draw(const TransitionFrame& frame)
{
    const double turn = eased(frame.progress);
    fillPicture(frame.out, frame.settings.color);
    drawFace(frame, frame.a, turn);
    drawFace(frame, frame.b, turn - 1);
}

} // namespace

const Transition transition{
    .category = SQ_TRANSITION_3D,
    .name = {"Cube", "Würfel"},
    .description = {"The two pictures are the faces of a turning cube.",
                    "Die beiden Bilder sind die Seiten eines Würfels, der sich dreht."},
    .draw = draw,
    .usesDirection = true,
    .colorKind = SQ_CUSTOM_BACKGROUND};

/*
 * Magnifies or shrinks a round area in the middle of the picture. For each target point it samples
 * the source at a point moved along the line through the center, by an amount that dwindles to
 * nothing at the lens's rim.
 */
#include "videofx/effect.h"

namespace {

enum Id { group = 1, bulge, size, course };

constexpr double strongestBulge = 0.8;

void draw(const EffectFrame& frame)
{
    const double depth = strongestBulge * frame.settings.share(bulge) * courseAt(frame, course);
    // Distances are measured in lens radii, so a size share of 1 gives a lens as high as the
    // picture. The aspect factor in the next line keeps it round.
    const double radiiPerHeight = 2 / frame.settings.share(size);
    const double radiiPerWidth = radiiPerHeight * aspectOf(frame.target);
    paintPicture(frame.target, [&](double u, double v) {
        const double x = (u - 0.5) * radiiPerWidth;
        const double y = (v - 0.5) * radiiPerHeight;
        // Beyond the rim this is 0, which makes the scale 1 and leaves the picture as it is.
        const double height = std::max(1 - x * x - y * y, 0.0);
        // A depth of 0.56 gives 0.44 at the center, enlarging it about 2.3 times. A negative depth
        // gives a scale above 1, which reads from further out and so shrinks the middle.
        const double scale = 1 - depth * height * height;
        return sample(frame.source, 0.5 + (u - 0.5) * scale, 0.5 + (v - 0.5) * scale);
    });
}

} // namespace

const Effect effect{
    .category = SQ_EFFECT_3D_WARP,
    .name = {"Lens", "Linse"},
    .description = {"Bulges the middle of the picture toward the viewer or dents it.",
                    "Wölbt die Mitte des Bildes nach vorn oder drückt sie ein."},
    .settings = {{group,
                  "",
                  {Setting::number(bulge, {"Bulge", "Wölbung"}, -100, 100, 70)
                       .withHelp({"Below 0 it is a dent", "Unter 0 entsteht eine Delle"}),
                   Setting::number(size, {"Size", "Größe"}, 10, 200, 100)
                       .withHelp({"In % of the picture's height", "In % der Bildhöhe"}),
                   courseSetting(course)}}},
    .draw = draw};

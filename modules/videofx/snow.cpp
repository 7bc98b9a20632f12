/*
 * Copies the source picture and draws soft white discs over it. Where a flake is follows from the
 * settings, the frame's progress and a random sequence that starts afresh in every call, so
 * nothing is carried from frame to frame and frames may be drawn in any order. `draw` works in
 * shares of the picture, `wrapped` turns these into pixels, and `drawFlake` cuts the disc off at
 * the picture's edges.
 */
#include "videofx/effect.h"

#include <cmath>
#include <numbers>
#include <random>

namespace {

enum Id { group = 1, amount, size, distance, distanceNote, directionGroup, direction };

using std::numbers::pi;

constexpr int flakesPerStep = 12;
constexpr int downward = 5;
constexpr double anglePerDirection = pi / 4;
constexpr double furthestFlake = 0.35; // its size and speed, against the nearest one's

// In picture heights.
constexpr double radiusPerStep = 0.0012;
constexpr double swayWidth = 0.015;
constexpr double swayLength = 0.4;

// In pixels. A flake too small to be drawn is drawn at this size, and fainter.
constexpr double leastRadius = 1.5;

void drawFlake(const SQImage& target, double centreX, double centreY, double radius)
{
    const double drawn = std::max(radius, leastRadius);
    // The real area over the drawn one, so a tiny flake gives as much white as it should: a radius
    // of 0.75 is drawn at 1.5 with a density of 0.25.
    const double density = (radius * radius) / (drawn * drawn);
    // The ends are exclusive. They and the loops' starts are held to the picture, as a flake on
    // its way in or out lies partly outside.
    const int right = std::min(int(centreX + drawn) + 1, int(target.width));
    const int bottom = std::min(int(centreY + drawn) + 1, int(target.height));
    for (int y = std::max(int(centreY - drawn), 0); y < bottom; ++y) {
        Pixel* row = rowOf(target, y);
        for (int x = std::max(int(centreX - drawn), 0); x < right; ++x) {
            const double dx = x + 0.5 - centreX;
            const double dy = y + 0.5 - centreY;
            // 1 at the centre and 0 at the rim. It is negative in the corners of the box around
            // the disc, so weightOf has to cope with values below 0.
            const double cover = 1 - (dx * dx + dy * dy) / (drawn * drawn);
            row[x] = mix(row[x], white, weightOf(cover * density));
        }
    }
}

// A flake leaves the picture wholly before it comes in again on the other side.
double wrapped(double place, double pixels, double radius)
{
    // Only the fraction of `place` counts. With 100 pixels and a radius of 5, 1.25 gives 0.25 *
    // 110 - 5 = 22.5; the range runs from -5 to 105, where the flake is just out of sight.
    return (place - std::floor(place)) * (pixels + 2 * radius) - radius;
}

void draw(const EffectFrame& frame)
{
    const SettingsTable& settings = frame.settings;
    const SQImage& target = frame.target;
    // Directions count clockwise in eighths of a turn from 1, which is up. 5 gives an angle of pi,
    // so stepX is 0 and stepY is 1, down the picture.
    const double angle = (settings.value(direction) - 1) * anglePerDirection;
    const double stepX = std::sin(angle);
    const double stepY = -std::cos(angle);
    const double nearestRadius = settings.value(size) * radiusPerStep * target.height;

    std::mt19937 flakes; // the same ones in every frame
    // Each flake takes four numbers, in a fixed order. A further call or another order in the loop
    // gives every flake a new place, while a greater amount only adds flakes after the existing
    // ones.
    const auto next = [&] { return double(flakes()) / flakes.max(); };
    copyPicture(frame.source, target);
    for (int left = settings.value(amount) * flakesPerStep; left > 0; --left) {
        // One number sets both size and speed, so small flakes also fall more slowly and seem
        // further away.
        const double nearness = std::lerp(furthestFlake, 1.0, next());
        const double fallen = settings.value(distance) * frame.progress * nearness;
        // The sway depends on the way fallen, not on time, so at a distance of 0 the flakes stand
        // still. The random part keeps them from swaying in step.
        const double sway = swayWidth * std::sin(2 * pi * (fallen / swayLength + next()));
        // The sway runs at right angles to the drift. Lengths count in picture heights but `u` in
        // widths, hence the division by the aspect.
        const double u = next() + (fallen * stepX + sway * stepY) / aspectOf(target);
        const double v = next() + fallen * stepY - sway * stepX;
        const double radius = nearestRadius * nearness;
        drawFlake(target, wrapped(u, target.width, radius), wrapped(v, target.height, radius),
                  radius);
    }
}

} // namespace

const Effect effect{
    .category = SQ_EFFECT_WEATHER,
    .name = {"Snow", "Schnee"},
    .description = {"Lets snow drift across the picture.", "Lässt Schnee über das Bild treiben."},
    .settings = {{group,
                  "",
                  {Setting::number(amount, {"Amount", "Menge"}, 1, 100, 30)
                       .withHelp({"How thickly it snows", "Wie dicht es schneit"}),
                   Setting::number(size, {"Flake size", "Flockengröße"}, 1, 30, 12)
                       .withHelp({"Of the nearest flakes", "Der vordersten Flocken"}),
                   Setting::number(distance, {"Distance", "Strecke"}, 0, 999, 2)
                       .withHelp({"In picture heights", "In Bildhöhen"}),
                   Setting::text(distanceNote, {"Longer clips need a longer distance.",
                                                "Längere Clips brauchen mehr Strecke."})}},
                 {directionGroup,
                  {"Direction", "Richtung"},
                  {Setting::direction(direction, downward)
                       .withHelp({"Where the snow drifts", "Wohin der Schnee treibt"})}}},
    .draw = draw};

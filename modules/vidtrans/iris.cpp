/*
 * Opens B from the centre of each tile in one of four shapes. The shape function joins a column's
 * and a row's distance from the centre into the turn by which `reveal` uncovers the pixel.
 */
#include "vidtrans/reveal.h"

#include <cmath>

namespace {

// The size at which a shape reaches the point so far from its centre, for each preset.
constexpr double (*shapes[])(double x, double y) = {
    [](double x, double y) { return std::sqrt(x * x + y * y); }, // circle
    [](double x, double y) { return x + y; },                    // diamond
    [](double x, double y) { return std::max(x, y); },           // square
    [](double x, double y) { return std::min(x, y); }};          // cross

void draw(const TransitionFrame& frame)
{
    // Presets count from 1, so the order of the table decides which shape a preset means.
    const auto shape = shapes[frame.settings.preset - 1];
    const double tileWidth = double(frame.out.width) / frame.settings.columns;
    const double tileHeight = double(frame.out.height) / frame.settings.rows;
    // Scales the turn to 1 in the tile's corner. A tile of 200 by 100 pixels gives 1/100 for the
    // square and 1/50 for the cross. Scaling each term beforehand works because every shape grows
    // in proportion to its two distances.
    const double perPixel = 1 / shape(tileWidth / 2, tileHeight / 2);
    reveal(frame,
           {[=](double u) { return std::abs(u - 0.5) * tileWidth * perPixel; },
            [=](double v) { return std::abs(v - 0.5) * tileHeight * perPixel; }, shape, perPixel});
}

} // namespace

const Transition transition{
    .category = SQ_TRANSITION_IRIS,
    .name = {"Iris", "Irisblende"},
    .description =
        {"A circle, diamond, square or cross opens onto the new picture.",
         "Ein Kreis, eine Raute, ein Quadrat oder ein Kreuz öffnet sich zum neuen Bild."},
    .draw = draw,
    .presetCount = std::size(shapes),
    .usesNumbers = true,
    .offersSoftEdge = true,
    .colorKind = SQ_CUSTOM_BORDER,
    .defaultColor = white};

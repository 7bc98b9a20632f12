/*
 * Describes a wipe as a pattern of turns, from 0 to 1, and leaves the drawing to reveal(). One
 * term depends on the place along the direction, the other on the place across it, and
 * wrappedSum() joins them.
 */
#include "vidtrans/reveal.h"

#include <cmath>

namespace {

enum Preset { straight = 1, doors, checkers };

constexpr int checkerLanes = 4;

double turnAlong(int preset, double place)
{
    switch (preset) {
    // 0 in the middle of a tile and 1 at both its ends.
    case doors: return std::abs(2 * place - 1);
    // Two squares to a tile: places 0.25 and 0.75 both give 0.5.
    case checkers: return std::fmod(2 * place, 1);
    default: return place;
    }
}

// Every other lane of the checkers is half a turn ahead.
double leadAcross(int preset, double place)
{
    // Place 0.3 falls in lane int(1.2) = 1, which is odd and gets the lead.
    return preset == checkers && int(place * checkerLanes) % 2 == 1 ? 0.5 : 0;
}

double wrappedSum(double one, double other)
{
    const double sum = one + other;
    // 0.7 + 0.5 wraps to 0.2, while a sum of exactly 1 stays 1.
    return sum > 1 ? sum - 1 : sum;
}

void draw(const TransitionFrame& frame)
{
    const TransitionSettings& settings = frame.settings;
    const auto along = [&](double place) {
        const double turn = turnAlong(settings.preset, place);
        return settings.runsBackward() ? 1 - turn : turn;
    };
    const auto across = [&](double place) { return leadAcross(settings.preset, place); };
    const double tiles = settings.runsVertically() ? settings.rows : settings.columns;
    RevealPattern pattern{along, across, wrappedSum, tiles / wholeWay(frame)};
    // The terms are set up for a horizontal run; a vertical one exchanges their roles.
    if (settings.runsVertically())
        std::swap(pattern.columnTerm, pattern.rowTerm);
    reveal(frame, pattern);
}

} // namespace

const Transition transition{
    .category = SQ_TRANSITION_WIPE,
    .name = {"Wipe", "Wischen"},
    .description = {"A moving edge uncovers the new picture: straight, as doors or as checkers.",
                    "Eine Kante deckt das neue Bild auf: gerade, als Tor oder als Schachbrett."},
    .draw = draw,
    .presetCount = checkers,
    .usesNumbers = true,
    .usesDirection = true,
    .offersSoftEdge = true,
    .colorKind = SQ_CUSTOM_BORDER,
    .defaultColor = white};

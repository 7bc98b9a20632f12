/*
 * Uncovers B pixel by pixel in the order that a pattern gives, with a hard or soft edge and an
 * optional border. `reveal` joins columns with equal terms into runs, `Edge` turns a pixel's turn
 * into weights for the border and B, and `RowPlan` sorts the runs into zones that are copied or
 * mixed. A plan is kept for as long as the following rows have the same term, which spares most of
 * the work in patterns with few distinct terms.
 */
#include "vidtrans/reveal.h"

#include <cmath>
#include <optional>
#include <utility>

namespace {

// Both in turns.
constexpr double softEdgeWidth = 0.15;
constexpr double borderStep = 0.008;

// Pixels of a row that have one value, up to the column before `end`.
template <typename Value>
struct Run {
    uint32_t end;
    Value value;
};

// Lengthens the last run if the value is the same. Calls must come with growing ends, since a run
// begins where the one before it stops.
template <typename Value>
void extend(std::vector<Run<Value>>& runs, uint32_t end, const Value& value)
{
    if (!runs.empty() && runs.back().value == value)
        runs.back().end = end;
    else
        runs.push_back({end, value});
}

// The border lies over A, and B over both.
struct Weights {
    int border;
    int b;
};

class Edge {
public:
    Edge(const TransitionFrame& frame, double turnPerPixel)
        : border(frame.settings.borderWidth * borderStep)
    {
        // Even a hard edge is about a pixel wide. That smooths its steps and keeps the division
        // below from meeting 0.
        const double width = std::max(frame.settings.softEdge ? softEdgeWidth : 0, turnPerPixel);
        steepness = 1 / width;
        // Goes far enough for the last pixel: at a progress of 1 and a turn of 1, front - border -
        // turn is just `width`, which gives B its full weight. At 0 no turn has any weight yet.
        front = frame.progress * (1 + width + border);
    }

    Weights weightsAt(double turn) const
    {
        // The border runs ahead of B by its own width. Without one its weight must be 0, or its
        // colour would show through the half-mixed edge.
        return {border > 0 ? weightOf((front - turn) * steepness) : 0,
                weightOf((front - border - turn) * steepness)};
    }

private:
    double border;
    double steepness;
    double front;
};

double placeInTile(uint32_t index, uint32_t count, int tiles)
{
    // With 3 tiles a place of 0.5 becomes 1.5, the middle of the second tile.
    const double place = placeOf(index, count) * tiles;
    return place - std::floor(place);
}

// How to draw a row. Most of it is copied; only the edges are mixed.
class RowPlan {
public:
    // There is one weight for each byte of a pixel. `bWeights` takes its size from
    // `borderWeights`, which must therefore be declared before it.
    explicit RowPlan(const TransitionFrame& frame)
        : frame(frame), borderRow(frame.out.width, frame.settings.color),
          borderWeights(frame.out.width * sizeof(Pixel)), bWeights(borderWeights.size())
    {
    }

    // The old weights may stay, because `add` writes them anew for every edge zone before `draw`
    // reads them.
    void clear() { zones.clear(); }

    // Gives the weights to the columns from the last `end` up to this one.
    void add(uint32_t end, Weights weights)
    {
        // Where B is full the border's weight doesn't matter, as B covers it.
        const Zone zone = weights.b == fullWeight                 ? Zone::b
                          : weights.b == 0 && weights.border == 0 ? Zone::a
                                                                  : Zone::edge;
        if (zone == Zone::edge) {
            // Has to be read before `extend` below, which may move the last end.
            const size_t begin = zones.empty() ? 0 : zones.back().end;
            const size_t bytes = (end - begin) * sizeof(Pixel);
            std::fill_n(&borderWeights[begin * sizeof(Pixel)], bytes, weights.border);
            std::fill_n(&bWeights[begin * sizeof(Pixel)], bytes, weights.b);
        }
        // Neighbouring edge runs become one zone even if their weights differ, since those are
        // kept per column in the arrays.
        extend(zones, end, zone);
    }

    void draw(uint32_t y) const
    {
        uint32_t x = 0;
        for (const auto [end, zone] : zones) {
            const Pixel* a = rowOf(frame.a, y) + x;
            const Pixel* b = rowOf(frame.b, y) + x;
            Pixel* out = rowOf(frame.out, y) + x;
            if (zone == Zone::edge) {
                mixRow(a, borderRow.data(), out, end - x, &borderWeights[x * sizeof(Pixel)]);
                // The second mix takes the first one's result from `out`, so B ends up on top and
                // mixRow must allow source and target to be the same.
                mixRow(out, b, out, end - x, &bWeights[x * sizeof(Pixel)]);
            } else {
                std::copy_n(zone == Zone::a ? a : b, end - x, out);
            }
            x = end;
        }
    }

private:
    enum class Zone { a, edge, b };

    const TransitionFrame& frame;
    std::vector<Pixel> borderRow;
    std::vector<ByteWeight> borderWeights;
    std::vector<ByteWeight> bWeights;
    std::vector<Run<Zone>> zones;
};

} // namespace

void reveal(const TransitionFrame& frame, const RevealPattern& pattern)
{
    const SQImage& out = frame.out;
    std::vector<Run<double>> columns;
    for (uint32_t x = 0; x < out.width; ++x)
        extend(columns, x + 1,
               pattern.columnTerm(placeInTile(x, out.width, frame.settings.columns)));

    const Edge edge(frame, pattern.turnPerPixel);
    RowPlan plan(frame);
    std::optional<double> plannedTerm;
    for (uint32_t y = 0; y < out.height; ++y) {
        const double rowTerm = pattern.rowTerm(placeInTile(y, out.height, frame.settings.rows));
        // The first row is always planned, as an empty optional differs from every number.
        if (std::exchange(plannedTerm, rowTerm) != rowTerm) {
            plan.clear();
            for (const auto [end, columnTerm] : columns)
                plan.add(end, edge.weightsAt(pattern.turn(columnTerm, rowTerm)));
        }
        plan.draw(y);
    }
}

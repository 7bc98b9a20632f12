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

    bool operator==(const Weights&) const = default;
};

class Edge {
public:
    Edge(const TransitionFrame& frame, double turnPerPixel)
        : border(frame.settings.borderWidth * borderStep)
    {
        const double width = std::max(frame.settings.softEdge ? softEdgeWidth : 0, turnPerPixel);
        steepness = 1 / width;
        front = frame.progress * (1 + width + border);
    }

    Weights weightsAt(double turn) const
    {
        const int b = weightOf((front - border - turn) * steepness);
        const bool borderShows = border > 0 && b < fullWeight;
        return {borderShows ? weightOf((front - turn) * steepness) : 0, b};
    }

private:
    double border;
    double steepness;
    double front;
};

double placeInTile(uint32_t index, uint32_t count, int tiles)
{
    const double place = placeOf(index, count) * tiles;
    return place - std::floor(place);
}

void drawRow(const TransitionFrame& frame, uint32_t y, const std::vector<Run<Weights>>& runs)
{
    const Pixel* a = rowOf(frame.a, y);
    const Pixel* b = rowOf(frame.b, y);
    Pixel* out = rowOf(frame.out, y);
    const Pixel color = frame.settings.color;
    uint32_t x = 0;
    for (const auto [end, weights] : runs) {
        if (weights.border == 0) {
            mixRow(a + x, b + x, out + x, end - x, weights.b);
            x = end;
        }
        for (; x < end; ++x)
            out[x] = mix(mix(a[x], color, weights.border), b[x], weights.b);
    }
}

} // namespace

void reveal(const TransitionFrame& frame, const RevealPattern& pattern)
{
    const SQImage& out = frame.out;
    std::vector<Run<double>> columns;
    for (uint32_t x = 0; x < out.width; ++x)
        extend(columns, x + 1,
               pattern.columnTerm(placeInTile(x, out.width, frame.settings.columns)));

    const Edge edge(frame, pattern.turnPerPixel);
    std::vector<Run<Weights>> runs;
    std::optional<double> termOfRuns;
    for (uint32_t y = 0; y < out.height; ++y) {
        const double rowTerm = pattern.rowTerm(placeInTile(y, out.height, frame.settings.rows));
        if (std::exchange(termOfRuns, rowTerm) != rowTerm) {
            runs.clear();
            for (const auto [end, columnTerm] : columns)
                extend(runs, end, edge.weightsAt(pattern.turn(columnTerm, rowTerm)));
        }
        drawRow(frame, y, runs);
    }
}

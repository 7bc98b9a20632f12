#include "imports/korva/length_decision.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double agreement = 0.1;
constexpr double farOff = 10;

bool agree(double a, double b)
{
    return std::abs(a - b) <= agreement * std::max(a, b);
}

bool isFarOff(double length, double other)
{
    return length > farOff * other || length < other / farOff;
}

std::vector<double> judgingLengths(std::span<const StreamLength> streams,
                                   const StreamLength& stream)
{
    std::vector<double> lengths;
    for (const StreamLength& other : streams) {
        if (&other != &stream && other.end && other.judges)
            lengths.push_back(*other.end - other.start);
    }
    return lengths;
}

} // namespace

std::optional<double> agreedEnd(double start, std::span<const Witness> witnesses)
{
    std::optional<Witness> best;
    for (size_t one = 0; one < witnesses.size(); ++one) {
        const double length = witnesses[one].end - start;
        if (!std::isfinite(length) || length <= 0)
            continue;
        for (size_t other = 0; other < witnesses.size(); ++other) {
            const double otherLength = witnesses[other].end - start;
            if (witnesses[other].kind == witnesses[one].kind || !std::isfinite(otherLength) ||
                otherLength <= 0 || !agree(length, otherLength))
                continue;
            if (!best || witnesses[one].kind < best->kind)
                best = witnesses[one];
            break;
        }
    }
    if (!best)
        return std::nullopt;
    return best->end;
}

void decideLengths(std::span<StreamLength> streams)
{
    for (StreamLength& stream : streams)
        stream.end = agreedEnd(stream.start, stream.witnesses);

    std::vector<std::vector<Witness>> widened(streams.size());
    for (size_t index = 0; index < streams.size(); ++index) {
        const StreamLength& stream = streams[index];
        if (stream.end)
            continue;
        widened[index] = stream.witnesses;
        for (const StreamLength& other : streams) {
            if (&other == &stream || !other.judges)
                continue;
            // The streams of a file end together, as a rule, wherever each begins.
            const auto add = [&](double end) {
                widened[index].push_back({Witness::Kind::otherStream, end});
            };
            if (other.end)
                add(*other.end);
            for (const Witness& witness : other.witnesses) {
                if (witness.kind == Witness::Kind::tail)
                    add(witness.end);
            }
        }
    }
    for (size_t index = 0; index < streams.size(); ++index) {
        if (!streams[index].end)
            streams[index].end = agreedEnd(streams[index].start, widened[index]);
    }
}

void judgeOutliers(std::span<StreamLength> streams)
{
    // Judged all at once, by the lengths decided so far.
    std::vector<std::optional<double>> judged(streams.size());
    for (size_t index = 0; index < streams.size(); ++index) {
        const StreamLength& stream = streams[index];
        const std::vector<double> others = judgingLengths(streams, stream);
        if (!stream.end || others.empty())
            continue;
        const double length = *stream.end - stream.start;
        const bool outOfAll =
            std::ranges::all_of(others, [&](double other) { return isFarOff(length, other); });
        // Where the other is as far off of it, the shorter of two stands.
        const double longest = *std::ranges::max_element(others);
        const bool otherAsFarOff = stream.judges && others.size() == 1 && length < longest;
        if (outOfAll && !otherAsFarOff)
            judged[index] = stream.start + longest;
    }
    for (size_t index = 0; index < streams.size(); ++index) {
        if (judged[index])
            streams[index].end = judged[index];
    }
}

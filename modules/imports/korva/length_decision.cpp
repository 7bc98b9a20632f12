#include "imports/korva/length_decision.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double agreement = 0.1;
constexpr double farOff = 10;
// Seconds by which a stream may start after all others have ended.
constexpr double farBeyond = 10;

bool agree(double a, double b)
{
    return std::abs(a - b) <= agreement * std::max(a, b);
}

bool isFarOff(double length, double other)
{
    return length > farOff * other || length < other / farOff;
}

std::vector<const StreamLength*> judgesOf(std::span<const StreamLength> streams,
                                          const StreamLength& stream)
{
    std::vector<const StreamLength*> judges;
    for (const StreamLength& other : streams) {
        if (&other != &stream && other.end && other.judges && other.borneOut)
            judges.push_back(&other);
    }
    return judges;
}

} // namespace

Witness::Ground Witness::groundOf(Kind kind)
{
    switch (kind) {
    case Kind::tables: return Ground::packetTables;
    case Kind::header: return Ground::streamField;
    case Kind::tail: return Ground::packetTimes;
    case Kind::filmHeader: return Ground::filmField;
    case Kind::bytes: return Ground::heldBytes;
    case Kind::otherStream: return Ground::otherStreams;
    }
    return Ground::streamField;
}

bool areTwo(const Witness& one, const Witness& other)
{
    using Ground = Witness::Ground;
    // The film lasts as long as its longest stream: where the others end tells nothing of this one
    // that the film's length would bear out.
    const auto filmAndOthers = [](Ground a, Ground b) {
        return a == Ground::filmField && b == Ground::otherStreams;
    };
    return one.restsOn != other.restsOn && !(one.declares() && other.declares()) &&
           !filmAndOthers(one.restsOn, other.restsOn) && !filmAndOthers(other.restsOn, one.restsOn);
}

std::optional<Agreement> agreementOf(double start, std::span<const Witness> witnesses)
{
    std::optional<Agreement> best;
    for (const Witness& one : witnesses) {
        const double length = one.end - start;
        if (!std::isfinite(length) || length <= 0)
            continue;
        for (const Witness& other : witnesses) {
            const double otherLength = other.end - start;
            if (!areTwo(one, other) || !std::isfinite(otherLength) || otherLength <= 0 ||
                !agree(length, otherLength))
                continue;
            if (!best || one.kind < best->taken)
                best = Agreement{one.end, one.kind, other.kind};
            break;
        }
    }
    return best;
}

std::optional<double> agreedEnd(double start, std::span<const Witness> witnesses)
{
    const std::optional<Agreement> agreement = agreementOf(start, witnesses);
    return agreement ? std::optional(agreement->end) : std::nullopt;
}

namespace {

void decide(StreamLength& stream, std::span<const Witness> witnesses)
{
    const std::optional<Agreement> agreement = agreementOf(stream.start, witnesses);
    if (!agreement)
        return;
    stream.end = agreement->end;
    stream.decision.witnesses = {agreement->taken, agreement->bearer};
}

} // namespace

void decideLengths(std::span<StreamLength> streams)
{
    for (StreamLength& stream : streams)
        decide(stream, stream.witnesses);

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
            decide(streams[index], widened[index]);
    }
}

void judgeOutliers(std::span<StreamLength> streams)
{
    // Judged all at once, by the lengths decided so far.
    std::vector<std::optional<std::pair<double, double>>> judged(streams.size());
    for (size_t index = 0; index < streams.size(); ++index) {
        const StreamLength& stream = streams[index];
        const std::vector<const StreamLength*> others = judgesOf(streams, stream);
        if (!stream.end || others.empty())
            continue;
        double firstStart = INFINITY, lastEnd = -INFINITY, longest = 0;
        for (const StreamLength* other : others) {
            firstStart = std::min(firstStart, other->start);
            lastEnd = std::max(lastEnd, *other->end);
            longest = std::max(longest, *other->end - other->start);
        }
        const double length = *stream.end - stream.start;
        const bool ownLength = stream.judges && stream.borneOut;
        const bool farOff = std::ranges::all_of(others, [&](const StreamLength* other) {
            return isFarOff(length, *other->end - other->start);
        });
        // No stream starts so long after all others have ended: its first time is damaged, as
        // an MP4 fragment's may be.
        const bool startsBeyond = stream.start > lastEnd + farBeyond;
        if (!startsBeyond && (ownLength || !farOff))
            continue;
        // The clock that spread its packets may have spread their start as well, beyond where the
        // others end: then it starts with the first of them.
        const double start = stream.start > lastEnd ? firstStart : stream.start;
        judged[index] = std::pair(start, start + (ownLength && !farOff ? length : longest));
    }
    for (size_t index = 0; index < streams.size(); ++index) {
        if (judged[index]) {
            streams[index].start = judged[index]->first;
            streams[index].end = judged[index]->second;
            streams[index].decision.judged = true;
        }
    }
}

namespace {

// No stream pauses this long between two packets: a packet further beyond those before it, or
// further from the two after it at the start, has a damaged time.
constexpr double longestPause = 10;
// Reordered pictures come back by a few packets' durations, and never by more than these.
constexpr double packetsBack = 20;
constexpr double leastStepBack = 1;
// A packet that lasts this many times as long as the usual one has a damaged duration; but for one
// under that many seconds, which a codec's padding or a still picture may well last.
constexpr double damagedDurationFactor = 10;
constexpr double paddingSeconds = 1;
// Enough to tell the usual duration and spacing; more would tell no more.
constexpr size_t usualOfFirst = 64;

} // namespace

double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + (values.size() - 1) / 2;
    std::ranges::nth_element(values, middle);
    return *middle;
}

bool PacketCount::follows() const
{
    return departures * 2 <= noted && usualDuration() <= longestPause &&
           usualSpacing() <= longestPause;
}

void PacketCount::resume()
{
    anchored = false;
    resumed = true;
}

void PacketCount::restart()
{
    anchored = false;
    resumed = false;
    lastTime = 0;
    durations.clear();
    spacings.clear();
    last = first;
    noted = 0;
    departures = 0;
}

bool PacketCount::note(std::optional<double> packetTime, double duration,
                       std::optional<double> slot)
{
    if (resumed && !anchored && !packetTime)
        return false;
    if (heldFrames) {
        anchored = true;
        last = std::max(last, packetTime.value_or(last) + duration);
        return true;
    }
    double time = packetTime.value_or(last);
    if (durations.size() < usualOfFirst && duration > 0)
        durations.push_back(duration);
    if (packetTime && !resumed)
        noteHeadTime(time, slot.value_or(time), duration);
    if (anchored && time > lastTime && spacings.size() < usualOfFirst)
        spacings.push_back(time - lastTime);
    // A packet's duration may be spoiled alone, or with those of all others.
    for (const double usual : {medianOf(durations), medianOf(spacings)}) {
        if (usual > 0 && duration > damagedDurationFactor * usual && duration > paddingSeconds)
            duration = usual;
    }
    const double stepBack = std::max(leastStepBack, packetsBack * medianOf(durations));
    if (anchored && (time > last + longestPause || time < lastTime - stepBack)) {
        time = last;
        ++departures;
    }
    ++noted;
    anchored = true;
    lastTime = time;
    last = std::max(last, time + duration);
    return true;
}

// The first packet's time may be damaged alone, and the stream's start with it. Where the two after
// it follow each other, far from it, the stream starts where they do, less a packet's duration: in
// the order of decoding, as of reordered pictures the next to show may come later.
void PacketCount::noteHeadTime(double time, double slot, double duration)
{
    ++headTimes;
    if (headTimes == 1)
        firstTime = time;
    if (headTimes == 2) {
        secondTime = time;
        secondSlot = slot;
    }
    const auto farFrom = [](double one, double other) {
        return std::abs(one - other) > longestPause;
    };
    if (headTimes != 3 || !farFrom(secondTime, firstTime) || !farFrom(time, firstTime) ||
        farFrom(time, secondTime))
        return;
    first = std::min(secondSlot, slot) - duration;
    last = std::max(secondTime, time);
    lastTime = secondTime;
    spacings.clear();
    departures = 0;
}

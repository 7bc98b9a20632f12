/*
 * Answers for a stream's tick, frame rate and packet times, from a correction where the container
 * holds one and from FFmpeg's own fields elsewhere. The methods for these all ask clockOf(), which
 * looks first among sampleClocks and then among the clocks of the mended context. Once there is a
 * mended context, two AVStream objects can stand for the same index, one in each context;
 * indexOf() and contextOf() lead from either to the side that counts.
 */
#include "imports/korva/container.h"

#include "imports/korva/mended_tracks.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

// What a stream's clock is, where a damaged header spoiled it or its sound counts its blocks in
// samples: the Container that opened it holds the correction and answers for it.

namespace {

// Below the limit of int64_t, about 9.2e18, so that the cast in ticksOf() stays defined for huge
// or infinite seconds.
constexpr double largestTicks = 1e18;
constexpr double fallbackFrameRate = 25;

int64_t ticksOf(double seconds, AVRational tick)
{
    // Rounds down, below zero too: with a tick of 1/1000, 1.2345 s gives 1234 and -0.0005 s gives
    // -1.
    const double ticks = std::floor(seconds / av_q2d(tick));
    return static_cast<int64_t>(std::clamp(ticks, -largestTicks, largestTicks));
}

} // namespace

bool Container::holds(const AVStream& stream) const
{
    // A negative index turns into a huge unsigned one and fails the bounds check.
    const auto index = static_cast<unsigned>(stream.index);
    return index < context->nb_streams &&
           (context->streams[index] == &stream || (mended && index < mended->context->nb_streams &&
                                                   mended->context->streams[index] == &stream));
}

AVRational Container::tick(const AVStream& stream) const
{
    assert(holds(stream));
    const TrackClock* clock = clockOf(stream);
    return clock ? clock->tick : stream.time_base;
}

double Container::frameRateOf(const AVStream& stream) const
{
    assert(holds(stream));
    // A clock without a positive frame rate leaves the question to the stream's own fields.
    if (const TrackClock* clock = clockOf(stream); clock && clock->frameRate.num > 0)
        return av_q2d(clock->frameRate);
    for (const AVRational rate : {stream.avg_frame_rate, stream.r_frame_rate}) {
        if (rate.num > 0 && rate.den > 0)
            return av_q2d(rate);
    }
    return fallbackFrameRate;
}

const TrackClock* Container::clockOf(const AVStream& stream) const
{
    const auto index = static_cast<unsigned>(stream.index);
    if (index < context->nb_streams && context->streams[index] == &stream) {
        for (const TrackClock& clock : sampleClocks) {
            if (clock.stream == stream.index)
                return &clock;
        }
    }
    // For an unmended stream of the opened context indexOf() gives back the stream itself, which
    // is not the mended context's object, and so no mended clock applies.
    if (!mended || &indexOf(stream) != mended->context->streams[stream.index])
        return nullptr;
    for (const TrackClock& clock : mended->clocks) {
        if (clock.stream == stream.index)
            return &clock;
    }
    return nullptr;
}

TrackClock* Container::clockOf(const AVStream& stream)
{
    // Without as_const this overload would call itself for ever.
    return const_cast<TrackClock*>(std::as_const(*this).clockOf(stream));
}

AVStream& Container::indexOf(const AVStream& stream) const
{
    const auto index = static_cast<unsigned>(stream.index);
    if (mended && index < context->nb_streams && mended->isMended(index) &&
        (context->streams[index] == &stream || mended->context->streams[index] == &stream))
        return *mended->context->streams[index];
    return const_cast<AVStream&>(stream);
}

AVFormatContext& Container::contextOf(const AVStream& stream) const
{
    return mended && &indexOf(stream) == mended->context->streams[stream.index] ? *mended->context
                                                                                : *context;
}

bool Container::mendsClockOf(const AVStream& stream) const
{
    return mended && clockOf(stream) != nullptr;
}

int64_t Container::packetTicksOf(const AVStream& stream, int64_t indexTicks) const
{
    const TrackClock* clock = clockOf(stream);
    return clock ? correctedTicksOf(*clock, indexOf(stream), indexTicks) : indexTicks;
}

// Where a seek of FFmpeg's looks for a time on the stream's clock.
int64_t Container::seekTicksOf(const AVStream& stream, double seconds) const
{
    const TrackClock* clock = clockOf(stream);
    // tick() prefers the correction, so these ticks are on the corrected clock and must be turned
    // back into the index's.
    const int64_t ticks = ticksOf(seconds, tick(stream));
    return clock ? indexTicksOf(*clock, indexOf(stream), ticks) : ticks;
}

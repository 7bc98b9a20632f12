#include "imports/korva/mp4_clock.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <shared_mutex>
#include <span>

namespace {

// What an MP4 or QuickTime header writes where the length is not known yet.
constexpr int64_t unknownLength = UINT32_MAX;
// Longer than the last packet of a film's stream lasts, as a rule.
constexpr double longestLastPacket = 2;
// By as much a track's packets may outlast the film before its clock is taken to be spoiled.
constexpr double spoiledClockFactor = 100;
// Within as much of the longer, two tracks cover the same time.
constexpr double agreement = 0.1;

double filmSeconds(const AVFormatContext& context)
{
    return static_cast<double>(context.duration) / AV_TIME_BASE;
}

// FFmpeg only reads its index here, but asks for a stream that it may change.
const AVIndexEntry* entryOf(const AVStream& stream, int number)
{
    return avformat_index_get_entry(const_cast<AVStream*>(&stream), number);
}

// How many ticks of its clock the track's packets cover, where that is far more than the film.
std::optional<double> spoiledTicks(const AVStream& stream, double film)
{
    const int packets = avformat_index_get_entries_count(&stream);
    if (film <= 0 || packets < 2 || stream.duration == unknownLength)
        return std::nullopt;
    const int64_t first = entryOf(stream, 0)->timestamp;
    const int64_t last = entryOf(stream, packets - 1)->timestamp;
    // The last packet lasts as long as the others on average.
    const double ticks = static_cast<double>(last - first) * packets / (packets - 1);
    if (ticks <= 0 || ticks * av_q2d(stream.time_base) <= spoiledClockFactor * film)
        return std::nullopt;
    return ticks;
}

// The seconds that the track's packets cover on its own clock.
double trackSeconds(const AVStream& track)
{
    const int packets = avformat_index_get_entries_count(&track);
    if (packets < 2)
        return 0;
    const int64_t first = entryOf(track, 0)->timestamp;
    const int64_t last = entryOf(track, packets - 1)->timestamp;
    return static_cast<double>(last - first) * av_q2d(track.time_base) * packets / (packets - 1);
}

// Where another track covers as long, or a track of sound counts its time in samples, it is the
// film's own length that is damaged, not the track's clock.
bool borneOutByOthers(const AVStream& stream, const AVFormatContext& context)
{
    const AVCodecParameters& coding = *stream.codecpar;
    if (coding.codec_type == AVMEDIA_TYPE_AUDIO && coding.sample_rate > 1 &&
        av_cmp_q(stream.time_base, AVRational{1, coding.sample_rate}) == 0)
        return true;
    const double mine = trackSeconds(stream);
    return std::ranges::any_of(
        std::span(context.streams, context.nb_streams), [&](const AVStream* other) {
            const double theirs = trackSeconds(*other);
            return other != &stream &&
                   std::abs(mine - theirs) <= agreement * std::max(mine, theirs);
        });
}

std::optional<double> spoiledTicksOf(const AVStream& stream, const AVFormatContext& context)
{
    const std::optional<double> ticks = spoiledTicks(stream, filmSeconds(context));
    if (!ticks || borneOutByOthers(stream, context))
        return std::nullopt;
    return ticks;
}

} // namespace

bool hasSpoiledClock(const AVFormatContext& context)
{
    return std::ranges::any_of(
        std::span(context.streams, context.nb_streams),
        [&](const AVStream* stream) { return spoiledTicksOf(*stream, context).has_value(); });
}

std::vector<TrackClock> mendedClocks(const AVFormatContext& context)
{
    const double film = filmSeconds(context);
    std::vector<TrackClock> clocks;
    for (const AVStream* stream : std::span(context.streams, context.nb_streams)) {
        const std::optional<double> ticks = spoiledTicksOf(*stream, context);
        if (!ticks)
            continue;
        const int packets = avformat_index_get_entries_count(stream);
        // A lost time scale: FFmpeg counts a tick a second.
        const AVRational tick = av_d2q(film / *ticks, INT_MAX);
        if (tick.num > 0 && std::abs(av_q2d(tick) * *ticks - film) < longestLastPacket) {
            const bool video = stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
            clocks.push_back({stream->index, tick, std::nullopt,
                              video ? av_d2q(packets / film, INT_MAX) : AVRational{}});
            continue;
        }
        // Where the track's own length is the film's, only the spacing of its samples is spoiled.
        if (stream->duration > 0 &&
            std::abs(static_cast<double>(stream->duration) * av_q2d(stream->time_base) - film) <=
                longestLastPacket) {
            clocks.push_back(
                {stream->index,
                 stream->time_base,
                 TrackClock::EvenSpacing{entryOf(*stream, 0)->timestamp, stream->duration, packets},
                 {}});
        }
    }
    return clocks;
}

int64_t correctedTicksOf(const TrackClock& clock, AVStream& stream, int64_t indexTicks)
{
    if (indexTicks == AV_NOPTS_VALUE)
        return indexTicks;
    if (!clock.spacing)
        return indexTicks + clock.shift;
    const TrackClock::EvenSpacing& spacing = *clock.spacing;
    const int number =
        av_index_search_timestamp(&stream, indexTicks, AVSEEK_FLAG_ANY | AVSEEK_FLAG_BACKWARD);
    return spacing.first + av_rescale(spacing.length, std::max(number, 0), spacing.packets) +
           clock.shift;
}

int64_t indexTicksOf(const TrackClock& clock, AVStream& stream, int64_t ticks)
{
    ticks -= clock.shift;
    if (!clock.spacing)
        return ticks;
    const TrackClock::EvenSpacing& spacing = *clock.spacing;
    const int64_t number = std::clamp<int64_t>(
        av_rescale_rnd(ticks - spacing.first, spacing.packets, spacing.length, AV_ROUND_DOWN), 0,
        spacing.packets - 1);
    return entryOf(stream, static_cast<int>(number))->timestamp;
}

void correctTimes(const TrackClock& clock, AVStream& stream, AVPacket& packet)
{
    const int64_t decoded = packet.dts != AV_NOPTS_VALUE ? packet.dts : packet.pts;
    if (decoded == AV_NOPTS_VALUE)
        return;
    // A reordering codec's packets are shown later than decoded by as much as before.
    const int64_t corrected = correctedTicksOf(clock, stream, decoded);
    if (packet.pts != AV_NOPTS_VALUE)
        packet.pts = corrected + (packet.pts - decoded);
    if (packet.dts != AV_NOPTS_VALUE)
        packet.dts = corrected;
    if (clock.spacing)
        packet.duration = clock.spacing->length / std::max(1, clock.spacing->packets);
}

namespace {

// The mended clocks of all open files, which the times of their streams count in.
struct MendedClock {
    const AVStream* stream;
    AVRational tick;
    AVRational frameRate;
};
std::shared_mutex mendedClocksLock;
std::vector<MendedClock> allMendedClocks;
std::atomic<size_t> mendedClockCount{0};

} // namespace

void noteMendedClock(const AVStream& stream, const TrackClock& clock)
{
    const std::unique_lock lock(mendedClocksLock);
    allMendedClocks.push_back({&stream, clock.tick, clock.frameRate});
    mendedClockCount = allMendedClocks.size();
}

void forgetMendedClocks(const AVFormatContext& context)
{
    const std::unique_lock lock(mendedClocksLock);
    std::erase_if(allMendedClocks, [&](const MendedClock& clock) {
        return std::ranges::count(std::span(context.streams, context.nb_streams), clock.stream) > 0;
    });
    mendedClockCount = allMendedClocks.size();
}

AVRational tickOf(const AVStream& stream)
{
    if (mendedClockCount == 0)
        return stream.time_base;
    const std::shared_lock lock(mendedClocksLock);
    for (const MendedClock& clock : allMendedClocks) {
        if (clock.stream == &stream)
            return clock.tick;
    }
    return stream.time_base;
}

std::optional<AVRational> mendedFrameRate(const AVStream& stream)
{
    if (mendedClockCount == 0)
        return std::nullopt;
    const std::shared_lock lock(mendedClocksLock);
    for (const MendedClock& clock : allMendedClocks) {
        if (clock.stream == &stream && clock.frameRate.num > 0)
            return clock.frameRate;
    }
    return std::nullopt;
}

// A mended track is handed out as the file opened with its edit lists gives it, with the start
// that they set; its packets and its index come from the file opened without them.

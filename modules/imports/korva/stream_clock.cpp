#include "imports/korva/stream_clock.h"

#include <algorithm>
#include <cmath>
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
            TrackClock clock;
            clock.stream = stream->index;
            clock.tick = tick;
            clock.frameRate = video ? av_d2q(packets / film, INT_MAX) : AVRational{};
            clocks.push_back(clock);
            continue;
        }
        // Where the track's own length is the film's, only the spacing of its samples is spoiled.
        if (stream->duration > 0 &&
            std::abs(static_cast<double>(stream->duration) * av_q2d(stream->time_base) - film) <=
                longestLastPacket) {
            TrackClock clock;
            clock.stream = stream->index;
            clock.tick = stream->time_base;
            clock.spacing =
                TrackClock::EvenSpacing{entryOf(*stream, 0)->timestamp, stream->duration, packets};
            clocks.push_back(clock);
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

namespace {

// A time base this many times longer or shorter than a sample is no count of samples.
constexpr double sampleClockGap = 2;
// By as much as this share of its samples, and a tick, a block's time may be rounded.
constexpr int64_t sampleRounding = 100;

// What a packet of sound holds, where its size or the codec's blocks tell; 0 otherwise.
int samplesOf(const AVStream& stream, const AVPacket& packet)
{
    return std::max(0, av_get_audio_frame_duration2(stream.codecpar, packet.size));
}

// What each of the stream's packets holds, as its size tells or else as it decodes; 0 for one
// that gives no sound.
std::vector<int> heldSamples(const AVStream& stream, std::span<const AVPacket* const> packets)
{
    std::vector<int> held;
    // Opened at the first packet whose size tells nothing.
    CodecPtr codec;
    const FramePtr frame = makeFrame();
    for (const AVPacket* packet : packets) {
        if (packet->stream_index != stream.index)
            continue;
        held.push_back(samplesOf(stream, *packet));
        if (held.back() > 0)
            continue;
        if (!codec) {
            const AVCodec* kind = avcodec_find_decoder(stream.codecpar->codec_id);
            codec.reset(kind ? avcodec_alloc_context3(kind) : nullptr);
            if (!codec || avcodec_parameters_to_context(codec.get(), stream.codecpar) < 0 ||
                avcodec_open2(codec.get(), kind, nullptr) < 0)
                return {};
        }
        if (avcodec_send_packet(codec.get(), packet) < 0)
            continue;
        while (avcodec_receive_frame(codec.get(), frame.get()) >= 0) {
            held.back() += frame->nb_samples;
            av_frame_unref(frame.get());
        }
    }
    return held;
}

} // namespace

bool mayCountSamples(const AVStream& stream)
{
    const AVCodecParameters& coding = *stream.codecpar;
    if (coding.codec_type != AVMEDIA_TYPE_AUDIO || coding.sample_rate <= 1 ||
        stream.time_base.num <= 0 || stream.time_base.den <= 0)
        return false;
    const double ticksPerSample = av_q2d(stream.time_base) * coding.sample_rate;
    return ticksPerSample > sampleClockGap || ticksPerSample < 1 / sampleClockGap;
}

std::optional<TrackClock> sampleClockOf(const AVStream& stream,
                                        std::span<const AVPacket* const> packets)
{
    if (!mayCountSamples(stream))
        return std::nullopt;
    // The packets of one block lie at its place in the file.
    struct Block {
        int64_t place = -1;
        int64_t time = 0;
        int64_t samples = 0;
    };
    std::vector<Block> blocks;
    const std::vector<int> held = heldSamples(stream, packets);
    size_t number = 0;
    for (const AVPacket* packet : packets) {
        if (packet->stream_index != stream.index)
            continue;
        const int samples = number < held.size() ? held[number++] : 0;
        if (samples == 0)
            return std::nullopt;
        if (blocks.empty() || packet->pos < 0 || packet->pos != blocks.back().place) {
            if (packet->pts == AV_NOPTS_VALUE)
                return std::nullopt;
            blocks.push_back({packet->pos, packet->pts, 0});
        }
        blocks.back().samples += samples;
    }
    if (std::ssize(blocks) < blocksToCountSamples)
        return std::nullopt;
    // The last block seen may lack packets that follow.
    for (size_t block = 0; block + 1 < blocks.size(); ++block) {
        const int64_t step = blocks[block + 1].time - blocks[block].time;
        if (std::abs(step - blocks[block].samples) > 1 + blocks[block].samples / sampleRounding)
            return std::nullopt;
    }
    TrackClock clock;
    clock.stream = stream.index;
    clock.tick = AVRational{1, stream.codecpar->sample_rate};
    clock.sampleSteps = TrackClock::SampleSteps{};
    clock.sampleSteps->usualSamples = held.front();
    return clock;
}

void correctTimes(TrackClock& clock, AVStream& stream, AVPacket& packet)
{
    if (clock.sampleSteps) {
        TrackClock::SampleSteps& steps = *clock.sampleSteps;
        int64_t time = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
        if (packet.pos >= 0 && packet.pos == steps.blockPlace) {
            // Where the size of the one before does not tell its samples, the step from the
            // block's start is on the time base, as a container's default length of a packet is.
            if (steps.next != AV_NOPTS_VALUE)
                time = steps.next;
            else if (time != AV_NOPTS_VALUE)
                time = steps.blockTime +
                       av_rescale_q(time - steps.blockStamp, stream.time_base, clock.tick);
            else
                time = steps.guessed;
        } else {
            // A block without a time of its own follows the one before.
            if (time == AV_NOPTS_VALUE)
                time = steps.guessed;
            steps.blockStamp = steps.blockTime = time;
        }
        steps.blockPlace = packet.pos;
        const int sized = samplesOf(stream, packet);
        const int samples = sized > 0 ? sized : steps.usualSamples;
        steps.next = sized > 0 && time != AV_NOPTS_VALUE ? time + sized : AV_NOPTS_VALUE;
        steps.guessed = time != AV_NOPTS_VALUE ? time + samples : AV_NOPTS_VALUE;
        packet.pts = packet.dts = time;
        packet.duration = samples;
        return;
    }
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

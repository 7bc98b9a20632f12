#include "imports/korva/media_facts.h"

#include "imports/clip_time.h"
#include "imports/korva/geometry.h"
#include "imports/korva/survey.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

namespace {

constexpr int trueColorDepth = 24;
// Its blocks differ in length, but are multiples of this.
constexpr int vorbisBlockUnit = 64;
constexpr int highestSampleRate = 1536000;
constexpr double oneMs = 0.001;
constexpr double coarsestTick = 0.01; // a GIF's
constexpr double negligible = 1e-6;
// Sound that starts or ends this little outside the pictures is a codec's padding.
constexpr double soundLeadSeconds = 0.5;
constexpr double soundTailSeconds = 0.1;
// A time this far from those around it is damaged, as the survey of the packets takes it.
constexpr double damagedTimeGap = 10;

std::string capitals(std::string name)
{
    std::ranges::transform(name, name.begin(),
                           [](unsigned char letter) { return std::toupper(letter); });
    return name;
}

std::string codecName(const AVStream& stream)
{
    return capitals(avcodec_get_name(stream.codecpar->codec_id));
}

// With at most two decimals, and the same in every locale.
std::string rateText(double rate)
{
    const long hundredths = std::lround(rate * 100);
    const std::string whole = std::to_string(hundredths / 100);
    if (hundredths % 100 == 0)
        return whole;
    return whole + "." + std::to_string(100 + hundredths % 100).substr(1);
}

int depthOf(int pixelFormat)
{
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(pixelFormat));
    if (!format)
        return trueColorDepth;
    if (format->flags & AV_PIX_FMT_FLAG_PAL)
        return format->comp[0].depth;
    int depth = 0;
    for (int component = 0; component < format->nb_components; ++component)
        depth += format->comp[component].depth;
    return depth;
}

double roundingOf(const Container& container, const AVStream& stream)
{
    const double tick = av_q2d(container.tick(stream));
    const double ticksPerFrame = 1 / (container.frameRateOf(stream) * tick);
    const bool exact = std::abs(ticksPerFrame - std::round(ticksPerFrame)) < negligible;
    return exact ? 0 : std::min(tick, coarsestTick) / 2;
}

// A rounded end must not cost the clip its last frame.
double inWholeFrames(double seconds, double frameRate)
{
    const double whole = std::round(seconds * frameRate) / frameRate;
    return std::abs(whole - seconds) < 2 * oneMs ? whole : seconds;
}

// Where packets have no time for showing, as in AVI, pictures come with that of a later packet.
// A lag far longer than a few pictures is that of a spoiled clock, by which the stream was judged.
double decoderLag(const StreamSurvey& found)
{
    if (found.frames.empty() || found.frames.front().frame->pts != AV_NOPTS_VALUE)
        return 0;
    const double lag = found.frames.front().time - found.span.start;
    return lag <= damagedTimeGap ? lag : 0;
}

// A damaged header may give any size, the decoded frames have the right one. A glimpse of MJPEG
// decodes a smaller picture.
PictureSize storedSize(const AVStream& stream, const AVFrame* frame)
{
    if (frame && frame->width > 0 && frame->height > 0 &&
        stream.codecpar->codec_id != AV_CODEC_ID_MJPEG)
        return {frame->width, frame->height};
    return {stream.codecpar->width, stream.codecpar->height};
}

// Of the rates that the stream gives, the one that its packets bear out. A container's guess can
// be far off, such as the rate of its clock's ticks.
double shownRate(const Container& container, const AVStream& stream, double packetRate)
{
    constexpr double agreement = 0.1;
    if (packetRate <= 0)
        return container.frameRateOf(stream);
    double best = packetRate;
    for (const AVRational rate : {stream.avg_frame_rate, stream.r_frame_rate}) {
        const double candidate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
        if (std::abs(candidate - packetRate) <= agreement * packetRate &&
            (best == packetRate || std::abs(candidate - packetRate) < std::abs(best - packetRate)))
            best = candidate;
    }
    return best;
}

VideoFacts videoFacts(const Container& container, const StreamSurvey& found, bool still)
{
    const AVStream& stream = *found.stream;
    const AVFrame* frame = found.frames.empty() ? nullptr : found.frames.front().frame.get();
    // A first frame far from where the stream's packets start has a damaged time.
    const bool frameStarts =
        frame && std::abs(found.frames.front().time - found.span.start) <= damagedTimeGap;
    const double start = frameStarts ? found.frames.front().time : found.span.start;
    const double frameRate = container.frameRateOf(stream);
    const double end = found.span.end + decoderLag(found);

    VideoFacts facts;
    facts.span = {start, start + inWholeFrames(end - start, frameRate)};
    facts.rounding = roundingOf(container, stream);
    facts.shownSize = Geometry::of(stream, frame).shownSize(storedSize(stream, frame));
    facts.depth = depthOf(frame ? frame->format : stream.codecpar->format);
    facts.still = still;
    facts.decidedBy = found.decidedBy;
    facts.description =
        codecName(stream) +
        (still ? "" : ", " + rateText(shownRate(container, stream, found.packetRate)) + " fps");
    return facts;
}

std::string channelsText(const AVChannelLayout& layout)
{
    AVChannelLayout named = layout;
    if (layout.order != AV_CHANNEL_ORDER_NATIVE)
        av_channel_layout_default(&named, layout.nb_channels);
    char name[32] = {};
    av_channel_layout_describe(&named, name, sizeof name);
    return name;
}

// Whether the blocks after the first are stamped in whole ticks that add up to less than their
// length, as where the file has no times and they are counted for it. A container may also count
// its blocks one tick each on a clock far finer than theirs, as an AVI file's header may set it.
double countedSpacing(const Container& container, const StreamSurvey& found, int gridSamples,
                      int rate)
{
    constexpr size_t blocksCompared = 4;
    const bool timesCounted = container.timesCounted();
    const std::vector<TimedFrame>& blocks = found.frames;
    if (gridSamples == 0 || blocks.size() < blocksCompared)
        return 0;
    const double blockSeconds = static_cast<double>(gridSamples) / rate;
    // Of two blocks that both have a time, which damaged ones may set anywhere.
    const auto stepBetween = [&](size_t block) -> std::optional<int64_t> {
        const int64_t first = blocks[block].frame->best_effort_timestamp;
        const int64_t second = blocks[block + 1].frame->best_effort_timestamp;
        int64_t step = 0;
        if (first == AV_NOPTS_VALUE || second == AV_NOPTS_VALUE ||
            __builtin_sub_overflow(second, first, &step))
            return std::nullopt;
        return step;
    };
    const bool countsBlocks =
        stepBetween(1) == 1 && container.secondsOf(1, *found.stream) < blockSeconds / 2;
    if (!timesCounted && !countsBlocks)
        return 0;
    const int64_t ticks = countsBlocks ? 1 : blocks[1].frame->pkt_duration;
    const double spacing = container.secondsOf(ticks, *found.stream);
    const double shortfall = blockSeconds - spacing;
    if (ticks <= 0 || shortfall < negligible / msPerSecond ||
        (!countsBlocks && shortfall >= av_q2d(container.tick(*found.stream))))
        return 0;
    for (size_t block = 1; block + 1 < blocks.size(); ++block) {
        const AVFrame& frame = *blocks[block].frame;
        if (frame.nb_samples != gridSamples || stepBetween(block) != ticks)
            return 0;
    }
    return spacing;
}

SoundFacts soundFacts(const Container& container, const StreamSurvey& found)
{
    const AVFrame& last = *found.frames.back().frame;
    if (last.sample_rate <= 0 || last.sample_rate > highestSampleRate)
        throw MediaError("damaged sound format");
    SoundFacts facts;
    facts.span = {found.frames.front().time, found.span.end + found.decoderLag};
    facts.rate = last.sample_rate;
    facts.decidedBy = found.decidedBy;
    facts.channels = last.ch_layout.nb_channels;
    // The first block is often cut short by the codec's lead-in.
    facts.gridTime =
        facts.span.start + static_cast<double>(found.frames.front().frame->nb_samples) / facts.rate;
    const bool isVorbis = found.stream->codecpar->codec_id == AV_CODEC_ID_VORBIS;
    facts.gridSamples = isVorbis ? vorbisBlockUnit : last.nb_samples;
    facts.countedSpacing = countedSpacing(container, found, facts.gridSamples, facts.rate);
    if (facts.countedSpacing > 0)
        facts.countedGridTime = found.frames[1].time;
    // Blocks counted on a clock far finer than theirs last as long as they hold; but for an end
    // that the other streams gave, which is on no clock of theirs.
    const double blockSeconds = static_cast<double>(facts.gridSamples) / facts.rate;
    if (facts.countedSpacing > 0 && 2 * facts.countedSpacing < blockSeconds &&
        !found.blocksCounted && !found.decidedBy.judged) {
        const double blocks = (facts.span.end - facts.countedGridTime) / facts.countedSpacing;
        facts.span.end = std::max(facts.span.end, facts.gridTime + blocks * blockSeconds);
    }
    facts.description = codecName(*found.stream) + ", " + std::to_string(facts.rate) + " Hz, " +
                        channelsText(last.ch_layout);
    return facts;
}

// The part of the file's clock that the clip covers: that of its pictures, as a rule.
TimeSpan clipSpan(const MediaFacts& facts, double lag)
{
    if (!facts.video)
        return facts.sound->span;
    TimeSpan span{facts.video->span.start - lag, facts.video->span.end - lag};
    if (facts.sound && facts.sound->span.start < span.start - soundLeadSeconds)
        span.start = facts.sound->span.start;
    if (facts.sound && facts.sound->span.end > span.end + soundTailSeconds)
        span.end = facts.sound->span.end;
    return span;
}

// Rounded up, because the host counts the whole frames that fit.
uint32_t lengthMsOf(TimeSpan span)
{
    const double ms = std::ceil((span.end - span.start - negligible) * msPerSecond);
    return static_cast<uint32_t>(std::clamp<double>(ms, 1, INT32_MAX));
}

} // namespace

MediaFacts MediaFacts::read(const std::string& path)
{
    Container container(path, Container::Reads::glances);
    const Survey found = survey(container);
    if (!found.video && !found.sound)
        throw MediaError("neither pictures nor sound");

    MediaFacts facts;
    facts.path = path;
    const std::string names = container.format().iformat->name;
    facts.containerName = capitals(names.substr(0, names.find(',')));
    if (found.video)
        facts.video = videoFacts(container, *found.video, found.onePicture && !found.sound);
    if (found.sound)
        facts.sound = soundFacts(container, *found.sound);

    const double lag = found.video ? decoderLag(*found.video) : 0;
    const TimeSpan span = clipSpan(facts, lag);
    if (facts.video) {
        facts.video->origin = span.start + lag;
        facts.video->span.end = span.end + lag;
    }
    if (facts.sound) {
        facts.sound->origin = span.start;
        facts.sound->span.end = span.end;
    }
    facts.lengthMs = facts.video && facts.video->still ? stretchableLengthMs : lengthMsOf(span);
    return facts;
}

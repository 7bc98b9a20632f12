#include "imports/korva/watcher.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace {

constexpr size_t stepsNoted = 64;
constexpr size_t sizesNoted = 4000;
// As far as reordered pictures reach, as the packet rule reckons it.
constexpr double reorderedPackets = 20;
constexpr double leastReorderingReach = 1;

double durationOf(const Container& container, const AVPacket& packet, const AVStream& stream)
{
    const AVCodecParameters& coding = *stream.codecpar;
    if (coding.codec_type == AVMEDIA_TYPE_VIDEO)
        return packet.duration > 0 ? container.secondsOf(packet.duration, stream)
                                   : 1 / container.frameRateOf(stream);
    // A coarse clock has cut off a part of a tick.
    const bool coarse = packet.pts != AV_NOPTS_VALUE && stream.time_base.den < coding.sample_rate;
    return container.secondsOf(packet.duration + (coarse ? 1 : 0), stream);
}

} // namespace

Watcher::Watcher(const Container& container, const AVStream* stream, size_t framesWanted)
    : container(container), framesWanted(framesWanted),
      count(stream && stream->start_time != AV_NOPTS_VALUE
                ? container.secondsOf(stream->start_time, *stream)
                : 0,
            container.isFormat("gif") || container.isFormat("apng"))
{
    found.stream = stream;
    if (stream && framesWanted > 0)
        decoder = std::make_unique<Decoder>(container, *stream, Decoder::Effort::glimpse);
    if (stream && container.listsPacketsBeyondEnd(*stream))
        tornEnd = container.size();
}

bool Watcher::countsBlocks() const
{
    // Fewer steps of a tick may be chance.
    constexpr int fewestSteps = 2;
    return oneTickSteps >= fewestSteps && !otherSteps && firstStamp;
}

double Watcher::end() const
{
    if (!countsBlocks())
        return count.end();
    // In doubles, as damaged stamps may lie anywhere.
    const double blocks = static_cast<double>(lastStamp) - static_cast<double>(*firstStamp) + 1;
    return start() +
           blocks * static_cast<double>(blockTicks) * av_q2d(container.tick(*found.stream));
}

bool Watcher::declaresLength() const
{
    return !found.stream || container.declaresLength(*found.stream);
}

void Watcher::startTail()
{
    inTail = true;
    lastPacketTime.reset();
    previousStamp.reset();
    count.resume();
    tailPackets = 0;
    tailSizes.clear();
}

void Watcher::restart()
{
    inTail = false;
    tailPackets = 0;
    count.restart();
    openLastPacket.reset();
    lastPacketTime.reset();
    previousStamp.reset();
    lastStamp = firstStamp.value_or(0);
    if (sampleCounter)
        sampleCounter->reset();
}

void Watcher::finishCount()
{
    if (const double seconds = countedSeconds(nullptr); seconds > 0)
        count.note(std::nullopt, seconds);
}

double Watcher::endBorneOut(std::optional<double> declaredEnd) const
{
    const double step = medianOf(packetSteps);
    if (declaredEnd && openLastPacket && *declaredEnd > end() &&
        *declaredEnd <= *openLastPacket + step)
        return *declaredEnd;
    return end();
}

void Watcher::watch(const AVPacket& packet)
{
    if (!found.stream || packet.stream_index != found.stream->index)
        return;
    // Of a packet that the end of a file cut short tore off, there is nothing to show. FFmpeg hands
    // out what the file holds of it, which then ends where the file does, marked as read short; a
    // packet that ends there whole counts.
    const bool readShort = packet.flags & AV_PKT_FLAG_CORRUPT;
    if (tornEnd >= 0 && packet.pos >= 0 && packet.pos + packet.size > tornEnd - (readShort ? 1 : 0))
        return;
    // A packet that an edit list leaves out before the film begins is decoded, as the pictures
    // after it need it, but never shown: it tells nothing of where the stream starts or ends.
    if (packet.flags & AV_PKT_FLAG_DISCARD)
        return decode(&packet);
    ++packetCount;
    if (firstPlace < 0 && !inTail)
        firstPlace = packet.pos;
    noteEnd(packet);
    if (decoder && found.frames.empty()) {
        ++packetsSent;
        sentTime = packet.pts == AV_NOPTS_VALUE
                       ? std::nullopt
                       : std::optional(container.secondsOf(packet.pts, *found.stream));
        sentSkip = sentSkip || av_packet_get_side_data(&packet, AV_PKT_DATA_SKIP_SAMPLES, nullptr);
        sentDuration = sentDuration || packet.duration > 0;
    }
    decode(&packet);
}

void Watcher::stopDecoding()
{
    decode(nullptr);
    decoder.reset();
}

bool Watcher::steadySize() const
{
    constexpr int fewest = 8;
    if (headSizes.size() < 2 || tailSizes.size() < fewest)
        return false;
    const auto [least, most] = std::ranges::minmax(std::span(tailSizes).first(tailSizes.size() - 1),
                                                   {}, [](int size) { return size; });
    const auto within = [&](int size) { return size >= most - 1 && size <= least + 1; };
    return std::ranges::all_of(std::span(headSizes).subspan(1), within);
}

bool Watcher::follows() const
{
    constexpr double farOff = 10;
    if (!count.follows())
        return false;
    if (found.stream->codecpar->codec_type != AVMEDIA_TYPE_AUDIO || found.frames.size() < 2)
        return true;
    const AVFrame& frame = *found.frames[1].frame;
    if (frame.sample_rate <= 0 || frame.nb_samples <= 0)
        return true;
    const double samples = static_cast<double>(frame.nb_samples) / frame.sample_rate;
    const auto near = [&](double seconds) {
        return seconds <= 0 || (seconds < farOff * samples && seconds > samples / farOff);
    };
    return near(count.usualDuration()) && near(count.usualSpacing());
}

std::optional<Witness> Watcher::declared(double heldShare, double from) const
{
    const AVStream& stream = *found.stream;
    if (heldShare < 1 && stream.nb_frames > 0)
        return Witness{Witness::Kind::bytes,
                       from + container.secondsOf(stream.nb_frames, stream) * heldShare};
    if (stream.duration <= 0 || container.listsPacketsBeyondEnd(stream))
        return std::nullopt;
    return Witness{Witness::Kind::header, from + container.secondsOf(stream.duration, stream)};
}

std::optional<Witness> Watcher::listed() const
{
    auto& stream = const_cast<AVStream&>(*found.stream);
    const int packets = avformat_index_get_entries_count(&stream);
    if (packets < 2)
        return std::nullopt;
    const int64_t size = container.size();
    for (int packet = packets - 1; packet >= 1; --packet) {
        const AVIndexEntry* entry = avformat_index_get_entry(&stream, packet);
        if (entry->pos + entry->size > size)
            continue;
        const int64_t before = avformat_index_get_entry(&stream, packet - 1)->timestamp;
        const int64_t first = avformat_index_get_entry(&stream, 0)->timestamp;
        const double step = container.secondsOf(entry->timestamp - first, stream) / packet;
        return Witness{Witness::Kind::tables,
                       container.secondsOf(std::max(entry->timestamp, before), stream) + step};
    }
    return std::nullopt;
}

bool Watcher::listsNoPacket() const
{
    return avformat_index_get_entries_count(const_cast<AVStream*>(found.stream)) == 0;
}

std::optional<double> Watcher::pcmBytesEnd() const
{
    const AVCodecParameters& coding = *found.stream->codecpar;
    const int64_t bytes = container.size() - firstPlace;
    if (coding.codec_type != AVMEDIA_TYPE_AUDIO || av_get_bits_per_sample(coding.codec_id) == 0 ||
        coding.bit_rate <= 0 || firstPlace < 0 || bytes <= 0)
        return std::nullopt;
    return start() + static_cast<double>(bytes) * 8 / static_cast<double>(coding.bit_rate);
}

std::optional<StreamSurvey> Watcher::result(TimeSpan span)
{
    if (!found.stream || (framesWanted > 0 && found.frames.empty()))
        return std::nullopt;
    found.span = span;
    found.blocksCounted = countsBlocks();
    return std::move(found);
}

void Watcher::noteEnd(const AVPacket& packet)
{
    const AVStream& stream = *found.stream;
    const bool hasPts = packet.pts != AV_NOPTS_VALUE;
    const bool hasDts = packet.dts != AV_NOPTS_VALUE;
    // Reordered pictures show a few packets after they are decoded; a first packet whose times lie
    // further apart has one of them damaged, and tells no delay.
    if (packetCount == 1 && hasPts && hasDts) {
        const double delay =
            container.secondsOf(packet.pts, stream) - container.secondsOf(packet.dts, stream);
        const double longest = std::max(leastReorderingReach,
                                        reorderedPackets * durationOf(container, packet, stream));
        showingDelay = std::abs(delay) <= longest ? delay : 0;
    }
    if (!inTail && hasDts)
        noteDecodingTime(container.secondsOf(packet.dts, stream));
    std::optional<double> time, slot;
    if (hasPts)
        time = container.secondsOf(packet.pts, stream);
    if (hasDts) {
        slot = container.secondsOf(packet.dts, stream) + showingDelay;
        time = std::max(time.value_or(-forEver), *slot);
    }
    if (packetCount == 1 && !inTail)
        firstTime = time;
    const bool isSound = stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
    if (isSound && !time && packet.duration <= 0 && !inTail && !sampleCounter)
        sampleCounter = std::make_unique<Decoder>(container, stream, Decoder::Effort::glimpse);
    const double duration =
        sampleCounter && !inTail ? countedSeconds(&packet) : durationOf(container, packet, stream);
    const double endBefore = count.end();
    if (!count.note(time, duration, slot))
        return;
    if (isSound && packet.pts != AV_NOPTS_VALUE)
        noteStamp(packet, endBefore);
    if (time && isSound) {
        if (lastPacketTime && *time > *lastPacketTime && packetSteps.size() < stepsNoted)
            packetSteps.push_back(*time - *lastPacketTime);
        lastPacketTime = time;
    }
    openLastPacket = isSound && time && packet.duration <= 0 ? time : std::nullopt;
    tailPackets += inTail;
    std::vector<int>& sizes = inTail ? tailSizes : headSizes;
    if (sizes.size() < sizesNoted)
        sizes.push_back(packet.size);
}

// A container that stamps blocks one tick each while each lasts many ticks, as an AVI file whose
// header sets the sound's clock far finer than its blocks, stamps them one after another; FFmpeg
// plays them so. Where the packets at the head step by one tick and last more, each stamp counts a
// block. The last stamp is that of the packet that took the count furthest.
void Watcher::noteStamp(const AVPacket& packet, double endBefore)
{
    if (!inTail && previousStamp) {
        const bool oneTick =
            *previousStamp < INT64_MAX && packet.pts == *previousStamp + 1 && packet.duration > 1;
        oneTickSteps += oneTick;
        otherSteps = otherSteps || (!oneTick && packet.pts != *previousStamp);
        blockTicks = oneTick ? std::max(blockTicks, packet.duration) : blockTicks;
    }
    if (!firstStamp && !inTail)
        firstStamp = packet.pts;
    previousStamp = packet.pts;
    if (count.end() > endBefore)
        lastStamp = packet.pts;
}

void Watcher::noteDecodingTime(double time)
{
    // The first step often differs: a lead-in, or the delay of a reordering codec.
    if (decodingTimes++ > 1 && time > lastDecodingTime && decodingSteps.size() < stepsNoted)
        decodingSteps.push_back(time - lastDecodingTime);
    lastDecodingTime = time;
    const double step = medianOf(decodingSteps);
    found.packetRate = step > 0 ? 1 / step : 0;
}

double Watcher::countedSeconds(const AVPacket* packet)
{
    if (!sampleCounter)
        return 0;
    sampleCounter->send(packet);
    int64_t samples = 0;
    while (const std::optional<TimedFrame> decoded = sampleCounter->receive())
        samples += decoded->frame->nb_samples;
    return static_cast<double>(samples) / found.stream->codecpar->sample_rate;
}

void Watcher::decode(const AVPacket* packet)
{
    if (!decoder)
        return;
    decoder->send(packet);
    while (auto decoded = decoder->receive()) {
        // Samples that FFmpeg skips move a frame's time on from its packet's; a lag does not. Where
        // packets tell their durations, a first one that gives no samples, as Vorbis's, is no lag.
        const AVStream& stream = *found.stream;
        const double tick = av_q2d(container.tick(stream));
        if (found.frames.empty() && stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO &&
            packetsSent > 1 && !sentSkip && !sentDuration && sentTime && firstTime &&
            std::abs(decoded->time - *sentTime) <= tick / 2)
            found.decoderLag = decoded->time - *firstTime;
        found.frames.push_back(std::move(*decoded));
        if (found.frames.size() == framesWanted)
            return decoder.reset();
    }
}

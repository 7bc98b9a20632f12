#include "imports/korva/watcher.h"

#include <algorithm>
#include <span>

namespace {

constexpr size_t stepsNoted = 64;
constexpr size_t sizesNoted = 4000;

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

bool Watcher::declaresLength() const
{
    return !found.stream || container.declaresLength(*found.stream);
}

void Watcher::startTail()
{
    inTail = true;
    count.resume();
    tailPackets = 0;
    tailSizes.clear();
}

void Watcher::restart()
{
    inTail = false;
    tailPackets = 0;
    count.restart();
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
    ++packetCount;
    if (firstPlace < 0 && !inTail)
        firstPlace = packet.pos;
    noteEnd(packet);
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
    return std::move(found);
}

void Watcher::noteEnd(const AVPacket& packet)
{
    const AVStream& stream = *found.stream;
    const bool hasPts = packet.pts != AV_NOPTS_VALUE;
    const bool hasDts = packet.dts != AV_NOPTS_VALUE;
    if (packetCount == 1 && hasPts && hasDts)
        showingDelay =
            container.secondsOf(packet.pts, stream) - container.secondsOf(packet.dts, stream);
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
    if (!count.note(time, durationOf(container, packet, stream), slot))
        return;
    tailPackets += inTail;
    std::vector<int>& sizes = inTail ? tailSizes : headSizes;
    if (sizes.size() < sizesNoted)
        sizes.push_back(packet.size);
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

void Watcher::decode(const AVPacket* packet)
{
    if (!decoder)
        return;
    decoder->send(packet);
    while (auto decoded = decoder->receive()) {
        found.frames.push_back(std::move(*decoded));
        if (found.frames.size() == framesWanted)
            return decoder.reset();
    }
}

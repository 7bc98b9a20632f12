#include "imports/korva/stream_reader.h"

#include <algorithm>
#include <utility>

namespace {

constexpr double nearSeconds = 0.5;
// An index may be incomplete, so its word is not taken for longer stretches.
constexpr double longestGroupSeconds = 12;
constexpr double firstRetreatSeconds = 0.25;

AVStream* required(AVStream* stream)
{
    if (!stream)
        throw MediaError("the file has changed");
    return stream;
}

} // namespace

StreamReader::Source::Source(const std::string& path, AVMediaType type, int threads)
    : container(path), stream(required(container.stream(type))),
      decoder(container, *stream, Decoder::Effort::full, threads)
{
    container.readOnly(*stream);
}

StreamReader::StreamReader(std::string path, AVMediaType type, TimeSpan span,
                           DecoderThreads threads)
    : path(std::move(path)), type(type), span(span), threads(threads),
      source(std::make_unique<Source>(this->path, type, threads.first))
{
}

std::optional<TimedFrame> StreamReader::next(double wanted)
{
    source->untouched = false;
    if (source->heldBack)
        return std::exchange(source->heldBack, std::nullopt);
    for (;;) {
        if (auto decoded = source->decoder.receive()) {
            // Pictures that come before their key frame lean on a group that was not decoded.
            if (decoded->time < source->keyFrameTime)
                continue;
            // A damaged time would hold up all that follows until it is reached.
            if (decoded->time > span.end + longestGroupSeconds)
                continue;
            if (source->beforeWholePacket)
                continue;
            source->keyFrameTime = -forEver;
            return decoded;
        }
        if (source->ended)
            return std::nullopt;
        source->ended = !readPacket();
        if (source->ended)
            source->decoder.send(nullptr);
        else
            sendPacket(wanted);
    }
}

bool StreamReader::readPacket()
{
    while (source->container.read(*packet)) {
        if (packet->stream_index == stream().index)
            return true;
    }
    return false;
}

void StreamReader::sendPacket(double wanted)
{
    // FFmpeg gives a place only to the first block of each packet of the transport stream.
    if (packet->pos >= 0 && packet->pos != source->landing)
        source->beforeWholePacket = false;
    bool shown = true;
    if (packet->pts != AV_NOPTS_VALUE) {
        const double time = source->container.secondsOf(packet->pts, stream());
        double& latest = source->latestBeforeWanted;
        shown = time >= latest || latest > wanted;
        if (!shown)
            source->completeFrom = latest;
        if (time <= wanted)
            latest = std::max(latest, time);
    }
    source->decoder.send(packet.get(), shown);
}

bool StreamReader::seekPays(double from, double to) const
{
    const double distance = std::min(to, span.end) - from;
    if (!source->container.canSeek() || distance <= nearSeconds)
        return false;
    return distance > longestGroupSeconds ||
           !source->container.lacksKeyFrameBetween(*source->stream, from, to);
}

// Many formats seek only roughly, so each landing is checked and the next try starts earlier.
void StreamReader::seek(double time)
{
    if (source->untouched && !seekPays(span.start, time))
        return;
    sought = true;
    if (source->container.canSeek()) {
        const double goal = std::min(time, span.end);
        for (double retreat = 0; goal - retreat > span.start;
             retreat = std::max(2 * retreat, firstRetreatSeconds)) {
            if (tryToStartAt(goal - retreat, time))
                return;
        }
    }
    rewind();
}

bool StreamReader::tryToStartAt(double place, double wanted)
{
    source->untouched = false;
    source->ended = false;
    source->heldBack.reset();
    source->keyFrameTime = source->latestBeforeWanted = source->completeFrom = -forEver;
    source->decoder.reset(threads.afterSeek);
    if (!source->container.seek(stream(), place) || !findKeyFrame(wanted))
        return false;
    if (type == AVMEDIA_TYPE_VIDEO && packet->pts != AV_NOPTS_VALUE)
        source->keyFrameTime = source->container.secondsOf(packet->pts, stream());
    source->beforeWholePacket =
        type == AVMEDIA_TYPE_AUDIO && packet->pos >= 0 && source->container.isFormat("mpegts");
    source->landing = packet->pos;
    sendPacket(wanted);
    source->heldBack = next(wanted);
    return source->heldBack && source->heldBack->time <= wanted;
}

// Reads up to the next packet at which decoding can begin; false if that would be too late.
bool StreamReader::findKeyFrame(double wanted)
{
    while (readPacket()) {
        const bool isKey = packet->flags & AV_PKT_FLAG_KEY;
        const int64_t ticks = isKey && packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        if (ticks == AV_NOPTS_VALUE)
            continue;
        if (source->container.secondsOf(ticks, stream()) > wanted)
            return false;
        if (isKey)
            return true;
    }
    return false;
}

// Only a fresh start treats the first packets as the file means them, a codec's lead-in included.
void StreamReader::rewind()
{
    if (!source->untouched)
        source = std::make_unique<Source>(path, type, sought ? threads.afterSeek : threads.first);
}

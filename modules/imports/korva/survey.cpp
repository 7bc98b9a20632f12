#include "imports/korva/survey.h"

#include <algorithm>

namespace {

constexpr int mostOpeningPackets = 5000;
// Enough to tell how the container stamps them.
constexpr size_t soundBlocksWanted = 4;
constexpr double tailSeconds = 2;
// By as much the length that a header gives may differ from that of the packets: a codec's padding.
constexpr double headerSlack = 1;

double durationOf(const AVPacket& packet, const AVStream& stream)
{
    const AVCodecParameters& coding = *stream.codecpar;
    if (coding.codec_type == AVMEDIA_TYPE_VIDEO)
        return packet.duration > 0 ? secondsOf(packet.duration, stream) : 1 / frameRateOf(stream);
    // A coarse clock has cut off a part of a tick.
    const bool coarse = packet.pts != AV_NOPTS_VALUE && stream.time_base.den < coding.sample_rate;
    return secondsOf(packet.duration + (coarse ? 1 : 0), stream);
}

// Takes note of one stream's packets, and decodes them until it has its frames.
class Watcher {
public:
    Watcher(const Container& container, const AVStream* stream, size_t framesWanted)
        : container(container), framesWanted(framesWanted)
    {
        found.stream = stream;
        if (stream && framesWanted > 0)
            decoder = std::make_unique<Decoder>(*stream, Decoder::Effort::glimpse);
        if (stream && stream->start_time != AV_NOPTS_VALUE)
            found.span.start = secondsOf(stream->start_time, *stream);
        found.span.end = found.span.start;
    }

    bool wantsFrames() const { return decoder != nullptr; }
    int packets() const { return packetCount; }
    bool declaresLength() const { return !found.stream || container.declaresLength(*found.stream); }

    void watch(const AVPacket& packet)
    {
        if (!found.stream || packet.stream_index != found.stream->index)
            return;
        ++packetCount;
        noteEnd(packet);
        decode(&packet);
    }

    void stopDecoding()
    {
        decode(nullptr);
        decoder.reset();
    }

    // Once the packets have been read to the end, they overrule a header that is far off: that of
    // a file cut short, or one that guessed.
    std::optional<StreamSurvey> result(bool useDeclaredLength, bool readToTheEnd)
    {
        if (!found.stream || (framesWanted > 0 && found.frames.empty()))
            return std::nullopt;
        const double declaredEnd =
            found.span.start + secondsOf(found.stream->duration, *found.stream);
        const bool borneOut =
            !readToTheEnd || std::abs(found.span.end - declaredEnd) <= headerSlack;
        if (useDeclaredLength && borneOut)
            found.span.end = declaredEnd;
        return std::move(found);
    }

private:
    void noteEnd(const AVPacket& packet)
    {
        const AVStream& stream = *found.stream;
        const bool hasPts = packet.pts != AV_NOPTS_VALUE;
        const bool hasDts = packet.dts != AV_NOPTS_VALUE;
        if (packetCount == 1 && hasPts && hasDts)
            showingDelay = secondsOf(packet.pts, stream) - secondsOf(packet.dts, stream);
        double time = hasPts || hasDts ? -forEver : found.span.end;
        if (hasPts)
            time = secondsOf(packet.pts, stream);
        if (hasDts)
            time = std::max(time, secondsOf(packet.dts, stream) + showingDelay);
        found.span.end = std::max(found.span.end, time + durationOf(packet, stream));
    }

    void decode(const AVPacket* packet)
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

    const Container& container;
    size_t framesWanted;
    std::unique_ptr<Decoder> decoder;
    StreamSurvey found;
    int packetCount = 0;
    // From decoding to showing, for streams in which only some packets tell both times.
    double showingDelay = 0;
};

// Reads packets for the watchers for as long as `goOn` says so; false when the file ended first.
template <class Condition>
bool readWhile(Container& container, Watcher& video, Watcher& sound, Condition goOn)
{
    const PacketPtr packet = makePacket();
    for (int count = 0; goOn(count); ++count) {
        if (!container.read(*packet))
            return false;
        video.watch(*packet);
        sound.watch(*packet);
    }
    return true;
}

// Where no length is known at all, the whole file has to be read.
bool skipToTail(Container& container, const AVStream& stream)
{
    const AVFormatContext& format = container.format();
    const double length = static_cast<double>(format.duration) / AV_TIME_BASE;
    if (!container.canSeek() || format.duration_estimation_method == AVFMT_DURATION_FROM_BITRATE ||
        format.start_time == AV_NOPTS_VALUE || length < 2 * tailSeconds)
        return false;
    const double start = static_cast<double>(format.start_time) / AV_TIME_BASE;
    return container.seek(stream, start + length - tailSeconds);
}

void readTail(Container& container, Watcher& video, Watcher& sound, const AVStream& stream)
{
    const auto readAll = [&] { readWhile(container, video, sound, [](int) { return true; }); };
    const int before = video.packets() + sound.packets();
    const bool sought = skipToTail(container, stream);
    readAll();
    // A header that promises more than the file holds sends the seek past its end.
    const double start = static_cast<double>(container.format().start_time) / AV_TIME_BASE;
    if (sought && video.packets() + sound.packets() == before && container.seek(stream, start))
        readAll();
}

} // namespace

Survey survey(Container& container)
{
    const AVStream* videoStream = container.stream(AVMEDIA_TYPE_VIDEO);
    const AVStream* soundStream = container.stream(AVMEDIA_TYPE_AUDIO);
    if (!videoStream && !soundStream)
        return {};
    const bool decodesVideo = videoStream && !container.describedByHeader();
    Watcher video(container, videoStream, decodesVideo ? 1 : 0);
    Watcher sound(container, soundStream, soundBlocksWanted);

    const bool goesOn = readWhile(container, video, sound, [&](int count) {
        const bool mayBeStill = decodesVideo && video.packets() < 2;
        return count < mostOpeningPackets &&
               (video.wantsFrames() || sound.wantsFrames() || mayBeStill);
    });
    video.stopDecoding();
    sound.stopDecoding();

    const bool estimated =
        container.format().duration_estimation_method != AVFMT_DURATION_FROM_STREAM;
    const bool declared = container.describedByHeader() ||
                          (!estimated && video.declaresLength() && sound.declaresLength());
    const bool onePicture = container.holdsOnePicture() || (decodesVideo && video.packets() == 1);
    // Only the tables of an MP4 file list all its packets, and so bear its header out.
    const bool readsTail = goesOn && !container.holdsOnePicture() && !container.describedByHeader();
    if (readsTail)
        readTail(container, video, sound, videoStream ? *videoStream : *soundStream);
    return {video.result(declared, readsTail), sound.result(declared, readsTail), onePicture};
}

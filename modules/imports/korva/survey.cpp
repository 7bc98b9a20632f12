#include "imports/korva/survey.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int mostOpeningPackets = 5000;
// Enough to tell how the container stamps them.
constexpr size_t soundBlocksWanted = 4;
constexpr double tailSeconds = 2;
constexpr int mostTailPackets = 4000;
// By as much the length that a header gives may differ from that of the packets: a codec's padding.
constexpr double headerSlack = 1;
// A packet whose time lies this far beyond those before it, or this far back, has a damaged time:
// it goes on from the packets before it. So does one that lasts many times as long as they do.
constexpr double longestGap = 10;
constexpr double longestStepBack = 1;
constexpr double stepsBackAllowed = 20;
constexpr double longestDurationFactor = 10;
constexpr size_t durationsNoted = 64;
// By as many packets a length that packets give may differ from the packets that were read:
// padding.
constexpr double lastPacketsSlack = 2;
constexpr double oneTick = 0.001;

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
        if (stream && container.listsPacketsBeyondEnd(*stream))
            tornEnd = container.size();
        found.span.end = found.span.start;
    }

    const AVStream* stream() const { return found.stream; }
    double start() const { return found.span.start; }
    // Of the first packet, in bytes; -1 where not known.
    int64_t firstPosition() const { return firstPlace; }
    bool wantsFrames() const { return decoder != nullptr; }
    int packets() const { return packetCount; }
    int timedTailPackets() const { return tailPackets; }

    // The packets from now on come after a seek, and count from the first one with a time.
    void startTail()
    {
        inTail = true;
        anchored = false;
        tailPackets = 0;
    }
    bool declaresLength() const { return !found.stream || container.declaresLength(*found.stream); }

    void watch(const AVPacket& packet)
    {
        if (!found.stream || packet.stream_index != found.stream->index)
            return;
        // Of a packet that the end of a file cut short tore off, there is nothing to show.
        if (tornEnd >= 0 && packet.pos >= 0 && packet.pos + packet.size >= tornEnd)
            return;
        ++packetCount;
        if (firstPlace < 0 && !inTail)
            firstPlace = packet.pos;
        noteEnd(packet);
        decode(&packet);
    }

    void stopDecoding()
    {
        decode(nullptr);
        decoder.reset();
    }

    // Once the packets have been read to the end, they overrule a header that is far off: that of
    // a file cut short, or one that guessed. Where they could not be, the header's length of a file
    // cut short counts by the share of the packets it lists that the file holds, `heldShare`.
    std::optional<StreamSurvey> result(bool useDeclaredLength, bool readToTheEnd, double heldShare)
    {
        if (!found.stream || (framesWanted > 0 && found.frames.empty()))
            return std::nullopt;
        double declaredEnd = found.span.start + secondsOf(found.stream->duration, *found.stream);
        // An AVI header counts a stream's length in ticks of its clock, as its number of frames.
        if (heldShare < 1 && found.stream->nb_frames > 0)
            declaredEnd =
                found.span.start + secondsOf(found.stream->nb_frames, *found.stream) * heldShare;
        // In Ogg that length is the time of the last page, which is a packet's time like others.
        const double slack = container.isFormat("ogg")
                                 ? std::max(lastPacketsSlack * medianOf(durations), oneTick)
                                 : headerSlack;
        const bool borneOut = !readToTheEnd || (std::abs(found.span.end - declaredEnd) <= slack &&
                                                !container.listsPacketsBeyondEnd(*found.stream));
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
        if (inTail && !anchored && !hasPts && !hasDts)
            return;
        tailPackets += inTail;
        if (packetCount == 1 && hasPts && hasDts)
            showingDelay = secondsOf(packet.pts, stream) - secondsOf(packet.dts, stream);
        if (!inTail && hasDts)
            noteDecodingTime(secondsOf(packet.dts, stream));
        double time = hasPts || hasDts ? -forEver : found.span.end;
        if (hasPts)
            time = secondsOf(packet.pts, stream);
        if (hasDts)
            time = std::max(time, secondsOf(packet.dts, stream) + showingDelay);

        double duration = durationOf(packet, stream);
        if (durations.size() < durationsNoted && duration > 0)
            durations.push_back(duration);
        if (anchored && time > lastTime && spacings.size() < durationsNoted)
            spacings.push_back(time - lastTime);
        // A packet's duration may be spoiled alone, or with those of all others.
        for (const double usual : {medianOf(durations), medianOf(spacings)}) {
            if (usual > 0 && duration > longestDurationFactor * usual && duration > headerSlack)
                duration = usual;
        }
        const double usual = medianOf(durations);
        const double stepBack = std::max(longestStepBack, stepsBackAllowed * usual);
        if (anchored && (time > found.span.end + longestGap || time < lastTime - stepBack))
            time = found.span.end;
        anchored = true;
        lastTime = time;
        found.span.end = std::max(found.span.end, time + duration);
    }

    void noteDecodingTime(double time)
    {
        // The first step often differs: a lead-in, or the delay of a reordering codec.
        if (decodingTimes++ > 1 && time > lastDecodingTime && decodingSteps.size() < durationsNoted)
            decodingSteps.push_back(time - lastDecodingTime);
        lastDecodingTime = time;
        const double step = medianOf(decodingSteps);
        found.packetRate = step > 0 ? 1 / step : 0;
    }

    static double medianOf(std::vector<double> values)
    {
        if (values.empty())
            return 0;
        const auto middle = values.begin() + (values.size() - 1) / 2;
        std::ranges::nth_element(values, middle);
        return *middle;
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
    int tailPackets = 0;
    int64_t firstPlace = -1;
    // The end of a file cut short, whose index tells that a packet there goes on beyond it.
    int64_t tornEnd = -1;
    bool inTail = false;
    bool anchored = false;
    double lastTime = 0;
    std::vector<double> durations;
    std::vector<double> spacings;
    int decodingTimes = 0;
    double lastDecodingTime = 0;
    std::vector<double> decodingSteps;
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
    // A seek beyond what a file cut short holds would find nothing there.
    const double end = std::min(start + length, container.lastHeldPacketTime(stream).value_or(
                                                    std::numeric_limits<double>::infinity()));
    return container.seek(stream, end - tailSeconds, Container::Landing::anyPacket);
}

void readAll(Container& container, Watcher& video, Watcher& sound)
{
    readWhile(container, video, sound, [](int) { return true; });
}

// True when it reached the end of the file.
bool readTailPackets(Container& container, Watcher& video, Watcher& sound)
{
    return !readWhile(container, video, sound, [](int count) { return count < mostTailPackets; });
}

void startTail(Watcher& video, Watcher& sound)
{
    video.startTail();
    sound.startTail();
}

void readTailAnyhow(Container& container, Watcher& video, Watcher& sound, const AVStream& stream)
{
    const int before = video.packets() + sound.packets();
    const bool sought = skipToTail(container, stream);
    if (sought)
        startTail(video, sound);
    readAll(container, video, sound);
    // A header that promises more than the file holds sends the seek past its end.
    const double start = static_cast<double>(container.format().start_time) / AV_TIME_BASE;
    if (sought && video.packets() + sound.packets() == before && container.seek(stream, start)) {
        startTail(video, sound);
        readAll(container, video, sound);
    }
}

// The tracks of an MP4 file lie in runs of their own, between which reading them together would
// jump back and forth, each time filling the buffer anew. One at a time, each is read to its own
// end, wherever the other ends in a file cut short.
void readTracksToTheEnd(Container& container, Watcher& video, Watcher& sound)
{
    for (Watcher* watcher : {&video, &sound}) {
        if (!watcher->stream())
            continue;
        container.readOnly(*watcher->stream());
        Watcher& other = watcher == &video ? sound : video;
        readTailAnyhow(container, *watcher, other, *watcher->stream());
    }
}

// In formats whose packets carry no times, such as WAV, AIFF or MP3, the bytes tell how far the
// sound goes at the stream's rate. Where that bears a header's length out, nothing more is read;
// otherwise the tail is, from a place that the format computes. Nothing where no such place is
// known; otherwise true when the packets were read to the end.
std::optional<bool> readCountedTail(Container& container, Watcher& video, Watcher& sound,
                                    const Watcher& watcher, bool declared)
{
    const AVStream& stream = *watcher.stream();
    const int64_t bitRate = stream.codecpar->bit_rate;
    const int64_t size = container.size();
    if (bitRate <= 0 || watcher.firstPosition() < 0 || size <= watcher.firstPosition() ||
        stream.duration <= 0)
        return std::nullopt;
    const double start = watcher.start();
    const double declaredEnd = start + secondsOf(stream.duration, stream);
    const double estimatedEnd = start + static_cast<double>(size - watcher.firstPosition()) * 8 /
                                            static_cast<double>(bitRate);
    if (declared && std::abs(estimatedEnd - declaredEnd) <= headerSlack)
        return false;
    startTail(video, sound);
    if (!container.seekComputed(stream, std::max(start, estimatedEnd - tailSeconds)))
        return declared ? std::optional(false) : std::nullopt;
    return readTailPackets(container, video, sound) && watcher.timedTailPackets() > 0;
}

// In a Matroska file without an index, the last cluster holds the last packets of each stream,
// unless the file was cut short just after its start. False where it could not be read.
bool readLastClusters(const Container& container, Watcher& video, Watcher& sound)
{
    const auto hasTail = [](const Watcher& watcher) {
        return !watcher.stream() || watcher.timedTailPackets() > 0;
    };
    constexpr size_t mostClusters = 2;
    for (size_t clusters = 1; clusters <= mostClusters; ++clusters) {
        const std::unique_ptr<Container> tail = container.lastClustersOfUnindexedMatroska(clusters);
        if (!tail)
            break;
        startTail(video, sound);
        readAll(*tail, video, sound);
        if (hasTail(video) && hasTail(sound))
            return true;
    }
    return video.timedTailPackets() + sound.timedTailPackets() > 0;
}

// A look at the last packets, which overrule the header where they are far off. True when they
// were read to the end of the file.
bool readTail(Container& container, Watcher& video, Watcher& sound, const AVStream& stream,
              bool declared, bool cutAvi)
{
    // The chunks of a cut AVI file tell no times, and without the index that it lost with its end,
    // a seek would count them all from the start. Each stream keeps the share of the header's
    // length that the file holds of the bytes of packets that the header promises, or where that
    // is not known, the length that FFmpeg gives it by the share of the file's promised bytes.
    if (declared && cutAvi)
        return false;
    // Ogg pages tell their times, but FFmpeg counts them as it does for bare streams.
    if (container.timesCounted() && !container.isFormat("ogg") && container.canSeek()) {
        const Watcher& main = video.stream() ? video : sound;
        if (const std::optional<bool> ended =
                readCountedTail(container, video, sound, main, declared))
            return *ended;
    }
    if (container.isFormat("mov") && container.canSeek()) {
        readTracksToTheEnd(container, video, sound);
        return true;
    }
    if (!readLastClusters(container, video, sound))
        readTailAnyhow(container, video, sound, stream);
    return true;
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
    const bool looksAtTail =
        goesOn && !container.holdsOnePicture() && !container.describedByHeader();
    const std::optional<Container::CutAvi> cutAvi = declared ? container.cutAvi() : std::nullopt;
    const double heldShare = cutAvi ? cutAvi->heldShare.value_or(1) : 1;
    const bool readToTheEnd =
        looksAtTail && readTail(container, video, sound, videoStream ? *videoStream : *soundStream,
                                declared, cutAvi.has_value());
    return {video.result(declared, readToTheEnd, heldShare),
            sound.result(declared, readToTheEnd, heldShare), onePicture};
}

#include "imports/korva/survey.h"

#include "imports/korva/flv_tail.h"
#include "imports/korva/length_decision.h"
#include "imports/korva/tail_readers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace {

constexpr int mostOpeningPackets = 5000;
// Enough to tell how the container stamps them.
constexpr size_t soundBlocksWanted = 4;
constexpr double tailSeconds = 2;
constexpr int mostTailPackets = 4000;
// By as much the length that a header gives may differ from that of the packets: a codec's padding.
constexpr double headerSlack = 1;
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

// Takes note of one stream's packets, and decodes them until it has its frames.
class Watcher {
public:
    Watcher(const Container& container, const AVStream* stream, size_t framesWanted)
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

    const AVStream* stream() const { return found.stream; }
    double start() const { return count.start(); }
    // Of the first packet, in bytes; -1 where not known.
    int64_t firstPosition() const { return firstPlace; }
    bool wantsFrames() const { return decoder != nullptr; }
    int packets() const { return packetCount; }
    int timedTailPackets() const { return tailPackets; }

    // The packets from now on come after a seek, and count from the first one with a time.
    void startTail()
    {
        inTail = true;
        count.resume();
        tailPackets = 0;
        tailSizes.clear();
    }
    bool declaresLength() const { return !found.stream || container.declaresLength(*found.stream); }

    void watch(const AVPacket& packet)
    {
        if (!found.stream || packet.stream_index != found.stream->index)
            return;
        // Of a packet that the end of a file cut short tore off, there is nothing to show.
        if (tornEnd >= 0 && packet.pos >= 0 && packet.pos + packet.size > tornEnd)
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

    double end() const { return count.end(); }
    // True when the packets at the head and those at the tail, but for the last, are all of one
    // size, give or take a byte of padding: then the bit rate is the same throughout.
    bool steadySize() const
    {
        constexpr int fewest = 8;
        if (headSizes.size() < 2 || tailSizes.size() < fewest)
            return false;
        const auto [least, most] = std::ranges::minmax(
            std::span(tailSizes).first(tailSizes.size() - 1), {}, [](int size) { return size; });
        const auto within = [&](int size) { return size >= most - 1 && size <= least + 1; };
        return std::ranges::all_of(std::span(headSizes).subspan(1), within);
    }

    // What the header declares the stream's length to be, where it declares one for what the file
    // holds. A cut AVI file's header counts the packets of the whole: what it holds is the share
    // `heldShare` of them, a share of the file's bytes, which tells no more than they do.
    std::optional<Witness> declared(double heldShare) const
    {
        const AVStream& stream = *found.stream;
        if (heldShare < 1 && stream.nb_frames > 0)
            return Witness{Witness::Kind::bytes,
                           start() + container.secondsOf(stream.nb_frames, stream) * heldShare};
        if (stream.duration <= 0 || container.listsPacketsBeyondEnd(stream))
            return std::nullopt;
        return Witness{Witness::Kind::header,
                       start() + container.secondsOf(stream.duration, stream)};
    }

    // The tables of an MP4 file list each packet with its time and place: the last that the file
    // holds ends where the stream does, as one packet lasts after the one before it.
    std::optional<Witness> listed() const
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

    // Samples of a fixed size, alone in the file from the first packet on, last as long as their
    // bytes at their rate do.
    std::optional<double> pcmBytesEnd() const
    {
        const AVCodecParameters& coding = *found.stream->codecpar;
        const int64_t bytes = container.size() - firstPlace;
        if (coding.codec_type != AVMEDIA_TYPE_AUDIO ||
            av_get_bits_per_sample(coding.codec_id) == 0 || coding.bit_rate <= 0 ||
            firstPlace < 0 || bytes <= 0)
            return std::nullopt;
        return start() + static_cast<double>(bytes) * 8 / static_cast<double>(coding.bit_rate);
    }

    // From now on the packets are counted again, from the first on.
    void restart()
    {
        inTail = false;
        tailPackets = 0;
        count.restart();
    }

    std::optional<StreamSurvey> result(double end)
    {
        if (!found.stream || (framesWanted > 0 && found.frames.empty()))
            return std::nullopt;
        found.span = {count.start(), end};
        return std::move(found);
    }

private:
    void noteEnd(const AVPacket& packet)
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
        if (!count.note(time, durationOf(container, packet, stream), slot))
            return;
        tailPackets += inTail;
        std::vector<int>& sizes = inTail ? tailSizes : headSizes;
        if (sizes.size() < sizesNoted)
            sizes.push_back(packet.size);
    }

    void noteDecodingTime(double time)
    {
        // The first step often differs: a lead-in, or the delay of a reordering codec.
        if (decodingTimes++ > 1 && time > lastDecodingTime && decodingSteps.size() < stepsNoted)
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
    PacketCount count;
    std::vector<int> headSizes;
    std::vector<int> tailSizes;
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

// Of the watchers, `sought` is the one whose tail begins; both where it is null.
void readTailAnyhow(Container& container, Watcher& video, Watcher& sound, const AVStream& stream,
                    Watcher* sought = nullptr)
{
    const auto start = [&] {
        if (sought)
            return sought->startTail();
        startTail(video, sound);
    };
    const int before = video.packets() + sound.packets();
    const bool skipped = skipToTail(container, stream);
    if (skipped)
        start();
    readAll(container, video, sound);
    // A header that promises more than the file holds sends the seek past its end.
    const double first = static_cast<double>(container.format().start_time) / AV_TIME_BASE;
    if (skipped && video.packets() + sound.packets() == before && container.seek(stream, first)) {
        start();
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
        readTailAnyhow(container, *watcher, other, *watcher->stream(), watcher);
    }
}

// What a look at the end of the file found.
struct Tail {
    // The packets at the tail were read with times of their own.
    bool timed = false;
    // Their times were counted from a place that the bytes and the bit rate gave.
    bool counted = false;
    // Where the main stream ends at its bit rate, by the bytes that the file holds.
    std::optional<double> bytesEnd;
    // All packets were read on from the head to the end of the file, and counted.
    bool readThrough = false;
    // Where each stream ends by the file's own layout at its end, read without FFmpeg.
    std::optional<double> videoEnd;
    std::optional<double> soundEnd;
};

std::optional<Tail> lookAtFlvTail(const Container& container, const Watcher& video,
                                  const Watcher& sound)
{
    const std::optional<FlvEnds> ends =
        flvEndsOf(container, {video.stream(), video.start()}, {sound.stream(), sound.start()});
    if (!ends)
        return std::nullopt;
    Tail tail;
    tail.videoEnd = ends->video;
    tail.soundEnd = ends->sound;
    return tail;
}

// In formats whose packets carry no times, such as WAV, AIFF or MP3, the bytes tell how far the
// sound goes at the stream's rate. Where that bears a header's length out, nothing more is read;
// otherwise the tail is, from a place that the format computes. Nothing where no such place is
// known.
std::optional<Tail> readCountedTail(Container& container, Watcher& video, Watcher& sound,
                                    const Watcher& watcher, bool declared)
{
    const AVStream& stream = *watcher.stream();
    const int64_t bitRate = stream.codecpar->bit_rate;
    const int64_t size = container.size();
    if (bitRate <= 0 || watcher.firstPosition() < 0 || size <= watcher.firstPosition() ||
        stream.duration <= 0)
        return std::nullopt;
    const double start = watcher.start();
    const double declaredEnd = start + container.secondsOf(stream.duration, stream);
    const double estimatedEnd = start + static_cast<double>(size - watcher.firstPosition()) * 8 /
                                            static_cast<double>(bitRate);
    Tail tail;
    tail.bytesEnd = estimatedEnd;
    if (declared && std::abs(estimatedEnd - declaredEnd) <= headerSlack)
        return tail;
    startTail(video, sound);
    if (!container.seekComputed(stream, std::max(start, estimatedEnd - tailSeconds)))
        return declared ? std::optional(tail) : std::nullopt;
    readTailPackets(container, video, sound);
    tail.counted = watcher.timedTailPackets() > 0;
    return tail;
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

// The last clusters of a Matroska file without an index, or the one cluster that it holds; nothing
// where neither is found.
std::optional<Tail> readMatroskaTail(Container& container, Watcher& video, Watcher& sound)
{
    Tail tail;
    if (readLastClusters(container, video, sound)) {
        tail.timed = true;
        return tail;
    }
    // In one cluster, a seek lands at its start, and FFmpeg reads on to find the time in it. In a
    // file without an index, whose last cluster begins further back than the search went, as a
    // lone one of unknown size, a seek by time reads on over every cluster up to it. Reading on
    // from here reads each once.
    if (!container.holdsOneMatroskaCluster() && !container.lacksMatroskaIndex())
        return std::nullopt;
    readAll(container, video, sound);
    tail.readThrough = true;
    return tail;
}

// A look at the last packets by one reader; nothing where it found nothing to go by.
std::optional<Tail> readTailBy(TailReader reader, Container& container, Watcher& video,
                               Watcher& sound, const AVStream& stream, bool declared)
{
    Tail timed;
    timed.timed = true;
    switch (reader) {
    case TailReader::countedBytes:
        return readCountedTail(container, video, sound, video.stream() ? video : sound, declared);
    case TailReader::tagsFromEnd: return lookAtFlvTail(container, video, sound);
    case TailReader::tracksOneByOne: readTracksToTheEnd(container, video, sound); return timed;
    case TailReader::lastClusters: return readMatroskaTail(container, video, sound);
    case TailReader::packetsFromSeek: readTailAnyhow(container, video, sound, stream); return timed;
    }
    return std::nullopt;
}

// A look at the last packets, by the first of the readers that the format's traits name to find
// them.
Tail readTail(Container& container, const FormatTraits& traits, Watcher& video, Watcher& sound,
              const AVStream& stream, bool declared, bool cutAvi)
{
    for (const TailReader reader :
         tailReadersFor(traits, container.canSeek(), declared && cutAvi)) {
        if (const std::optional<Tail> tail =
                readTailBy(reader, container, video, sound, stream, declared))
            return *tail;
    }
    return {};
}

// What the look at the head and the tail found of the file as a whole.
struct Findings {
    // The header gives each stream a length that its packets may be taken to bear out.
    bool declared = false;
    // The file lacks packets that its index lists.
    bool cut = false;
    // Of the packets that a cut AVI file's header counts, the share that it holds.
    double heldShare = 1;
    bool onePicture = false;
};

// What tells where each stream ends, in the order of `watchers`.
std::vector<StreamLength> witnessesOf(const Container& container, const FormatTraits& traits,
                                      const std::vector<Watcher*>& watchers,
                                      const Findings& findings, const Tail& tail)
{
    const AVFormatContext& format = container.format();
    const double filmStart = format.start_time == AV_NOPTS_VALUE
                                 ? 0
                                 : static_cast<double>(format.start_time) / AV_TIME_BASE;
    const double filmEnd = filmStart + static_cast<double>(format.duration) / AV_TIME_BASE;
    using FilmLength = FormatTraits::FilmLength;
    // Only some formats give the whole file's length in a field of its own, rather than as the
    // longest of the streams'.
    const bool filmDeclared =
        !findings.cut && format.duration > 0 &&
        (traits.filmLength == FilmLength::own
             ? findings.declared
             : traits.filmLength == FilmLength::givenToStreams &&
                   format.duration_estimation_method == AVFMT_DURATION_FROM_STREAM);
    std::vector<StreamLength> lengths;
    for (const Watcher* watcher : watchers) {
        const bool isMain = watcher == watchers.front();
        StreamLength length;
        length.start = watcher->start();
        const std::optional<Witness> header =
            findings.declared ? watcher->declared(findings.heldShare) : std::nullopt;
        if (header)
            length.witnesses.push_back(*header);
        if (const std::optional<Witness> tables =
                traits.listsEveryPacket ? watcher->listed() : std::nullopt)
            length.witnesses.push_back(*tables);
        // In Matroska, FFmpeg gives the streams the file's length.
        if (filmDeclared && (traits.filmLength == FilmLength::own || !header))
            length.witnesses.push_back({Witness::Kind::filmHeader, filmEnd});
        if (tail.timed && watcher->timedTailPackets() > 0)
            length.witnesses.push_back({Witness::Kind::tail, watcher->end()});
        const bool isVideo = watcher->stream()->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
        if (const std::optional<double> end = isVideo ? tail.videoEnd : tail.soundEnd)
            length.witnesses.push_back({Witness::Kind::tail, *end});
        if (isMain && tail.counted) {
            length.witnesses.push_back({Witness::Kind::bytes, watcher->end()});
            // The packets at the tail are as large as those at the head: the bytes are right.
            if (watcher->steadySize())
                length.witnesses.push_back({Witness::Kind::tail, watcher->end()});
        } else if (isMain && tail.bytesEnd) {
            length.witnesses.push_back({Witness::Kind::bytes, *tail.bytesEnd});
        } else if (const std::optional<double> end = watcher->pcmBytesEnd();
                   end && watchers.size() == 1) {
            length.witnesses.push_back({Witness::Kind::bytes, *end});
        }
        // A still picture's length tells nothing of the sound's.
        length.judges =
            !(findings.onePicture && watcher->stream()->codecpar->codec_type == AVMEDIA_TYPE_VIDEO);
        lengths.push_back(std::move(length));
    }
    return lengths;
}

// Where the witnesses of a stream's length do not agree, all of its packets are counted, from
// the first on: in one pass over the file for all such streams, but for the tracks of an MP4
// file, which lie in runs of their own. Where nothing was read yet but the packets at the head,
// the count goes on from them, so that no byte is read twice.
void countAll(Container& container, const FormatTraits& traits,
              const std::vector<Watcher*>& undecided, Watcher& video, Watcher& sound, bool atHead)
{
    if (undecided.empty())
        return;
    if (atHead && !traits.tracksInRuns)
        return readAll(container, video, sound);
    if (!container.canSeek())
        return;
    if (traits.tracksInRuns) {
        for (Watcher* watcher : undecided) {
            container.readOnly(*watcher->stream());
            if (!container.seek(*watcher->stream(), watcher->start()))
                continue;
            watcher->restart();
            readAll(container, video, sound);
        }
        return;
    }
    const Watcher& first = *std::ranges::min(undecided, {}, &Watcher::start);
    if (!container.seek(*first.stream(), first.start()))
        return;
    for (Watcher* watcher : undecided)
        watcher->restart();
    readAll(container, video, sound);
}

} // namespace

Survey survey(Container& container)
{
    const AVStream* videoStream = container.stream(AVMEDIA_TYPE_VIDEO);
    const AVStream* soundStream = container.stream(AVMEDIA_TYPE_AUDIO);
    if (!videoStream && !soundStream)
        return {};
    const FormatTraits traits = traitsOf(container);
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
    // The tables of an MP4 file list all its packets, and so bear its header out, unless the file
    // lacks some of them.
    const auto isCut = [&](const AVStream* stream) {
        return stream && container.listsPacketsBeyondEnd(*stream);
    };
    const bool cut = isCut(videoStream) || isCut(soundStream);
    const bool looksAtTail =
        goesOn && !container.holdsOnePicture() && (!container.describedByHeader() || cut);
    const std::optional<Container::CutAvi> cutAvi = declared ? container.cutAvi() : std::nullopt;
    const double heldShare = cutAvi ? cutAvi->heldShare.value_or(1) : 1;
    const Tail tail = looksAtTail ? readTail(container, traits, video, sound,
                                             videoStream ? *videoStream : *soundStream, declared,
                                             cutAvi.has_value())
                                  : Tail{};

    const Findings findings{declared, cut, heldShare, onePicture};
    std::vector<Watcher*> watchers;
    for (Watcher* watcher : {&video, &sound}) {
        if (watcher->stream())
            watchers.push_back(watcher);
    }
    std::vector<StreamLength> lengths = witnessesOf(container, traits, watchers, findings, tail);
    // All packets were read already where the file ended first, or the look at its tail read on to
    // its end.
    const bool allCounted = !goesOn || tail.readThrough;
    if (!allCounted)
        decideLengths(lengths);
    for (size_t index = 0; index < lengths.size() && allCounted; ++index)
        lengths[index].end = watchers[index]->end();
    const auto anyUndecided = [&] {
        return std::ranges::any_of(lengths, [](const StreamLength& length) { return !length.end; });
    };
    // Where the packets at the tail did not decide, the last clusters of a Matroska file may.
    if (!allCounted && tail.timed && traits.clustersFoundFromEnd && anyUndecided()) {
        if (const std::unique_ptr<Container> clusters =
                container.lastClustersOfUnindexedMatroska(2)) {
            video.restart();
            sound.restart();
            startTail(video, sound);
            readAll(*clusters, video, sound);
            lengths = witnessesOf(container, traits, watchers, findings, tail);
            decideLengths(lengths);
        }
    }
    std::vector<Watcher*> undecided;
    for (size_t index = 0; index < lengths.size(); ++index) {
        if (!lengths[index].end)
            undecided.push_back(watchers[index]);
    }
    // Only the packets at the head were read, where the tail was not looked at.
    const bool atHead = !looksAtTail || (declared && cutAvi);
    countAll(container, traits, undecided, video, sound, atHead);
    for (size_t index = 0; index < lengths.size(); ++index) {
        if (!lengths[index].end)
            lengths[index].end = watchers[index]->end();
    }
    judgeOutliers(lengths);
    Survey found;
    found.onePicture = onePicture;
    for (size_t index = 0; index < lengths.size(); ++index) {
        Watcher& watcher = *watchers[index];
        (&watcher == &video ? found.video : found.sound) = watcher.result(*lengths[index].end);
    }
    return found;
}

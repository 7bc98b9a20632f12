#include "imports/korva/tail_readers.h"

#include "imports/korva/container.h"
#include "imports/korva/flv_tail.h"
#include "imports/korva/mxf_layout.h"
#include "imports/korva/riff_layout.h"
#include "imports/korva/watcher.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

extern "C" {
#include <libavcodec/dv_profile.h>
}

namespace {

constexpr double tailSeconds = 2;
// Where so many bytes take less than that, they are enough: at a camera's bit rate, they hold more
// pictures than a reordering codec holds back.
constexpr double tailBytes = 1'500'000;
constexpr int mostTailPackets = 4000;
// By as much the length that a header gives may differ from that of the packets: a codec's padding.
constexpr double headerSlack = 1;

// Where no length is known at all, the whole file has to be read.
bool skipToTail(Container& container, const AVStream& stream)
{
    if (!container.canSeek())
        return false;
    // An index that lists the last packets tells where they lie, whatever the header says.
    if (const std::optional<double> from = container.listedTailStart(stream))
        return container.seek(stream, *from, Container::Landing::anyPacket);
    const AVFormatContext& format = container.format();
    const double length = static_cast<double>(format.duration) / AV_TIME_BASE;
    // The times of a cut MXF file's packets after a seek tell only where it went: its packets are
    // counted from the head on.
    if (!container.canSeek() || format.duration_estimation_method == AVFMT_DURATION_FROM_BITRATE ||
        format.start_time == AV_NOPTS_VALUE || length < 2 * tailSeconds || container.isCutMxf())
        return false;
    const double start = static_cast<double>(format.start_time) / AV_TIME_BASE;
    // A seek beyond what a file cut short holds would find nothing there.
    const double end = std::min(start + length, container.lastHeldPacketTime(stream).value_or(
                                                    std::numeric_limits<double>::infinity()));
    const double span =
        format.bit_rate > 0
            ? std::min(tailSeconds, tailBytes * 8 / static_cast<double>(format.bit_rate))
            : tailSeconds;
    return container.seek(stream, end - span, Container::Landing::anyPacket);
}

// What a look from a place in the file made.
enum class ByteLook {
    // None: the bit rate tells no place, or the file cannot go there.
    none,
    tail,
    // The place lay before where the head's packets ended: all were read on from there.
    readOn,
};

// Where FFmpeg would look for a time by halving the file, it reads some of it at each step, more
// of a larger one. The look starts instead at a place near the end: as many bytes from it as the
// streams take for a moment, or more where those hold no packet of each stream.
ByteLook readTailFromByte(Container& container, Watcher& video, Watcher& sound)
{
    // Enough for the last pictures to show of reordered ones, at a camera's bit rate; at most as
    // far as the look by time would start, and more than a few packets of a broadcast stream.
    constexpr int64_t firstTailBytes = 1'000'000;
    constexpr int64_t fewestTailBytes = 64 * 1024;
    constexpr int64_t mostTailBytes = 16'000'000;
    constexpr int64_t widening = 4;
    const int64_t bitRate = container.format().bit_rate;
    const int64_t size = container.size();
    if (bitRate <= 0 || size <= 0)
        return ByteLook::none;
    const auto hasTail = [](const Watcher& watcher) {
        return !watcher.stream() || watcher.timedTailPackets() > 0;
    };
    const auto moment = static_cast<int64_t>(tailSeconds * static_cast<double>(bitRate) / 8);
    const int64_t first = std::clamp(moment, fewestTailBytes, firstTailBytes);
    // A file no larger than that is read on from its head, once.
    if (size <= first) {
        readAll(container, video, sound);
        return ByteLook::readOn;
    }
    for (int64_t bytes = first;; bytes *= widening) {
        const int64_t place = std::max<int64_t>(0, size - bytes);
        // Once one look was made, what it read stands.
        if (!container.seekToByte(place))
            return bytes > first ? ByteLook::tail : ByteLook::none;
        startTail(video, sound);
        readAll(container, video, sound);
        if ((hasTail(video) && hasTail(sound)) || place == 0 || bytes >= mostTailBytes)
            return ByteLook::tail;
    }
}

// True when it reached the end of the file.
bool readTailPackets(Container& container, Watcher& video, Watcher& sound)
{
    return !readWhile(container, video, sound, [](int count) { return count < mostTailPackets; });
}

// Of the watchers, `sought` is the one whose tail begins; both where it is null. True where no seek
// was made: then all packets were read on from the head to the end, and counted.
bool readTailAnyhow(Container& container, Watcher& video, Watcher& sound, const AVStream& stream,
                    Watcher* sought = nullptr)
{
    const auto start = [&] {
        if (sought)
            return sought->startTail();
        startTail(video, sound);
    };
    if (!sought && container.canSeek() && container.seeksByHalves()) {
        if (const ByteLook look = readTailFromByte(container, video, sound); look != ByteLook::none)
            return look == ByteLook::readOn;
    }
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
    return !skipped;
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
    const double start = watcher.origin();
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
        const std::unique_ptr<Container> tail = container.lastMatroskaClusters(clusters);
        if (!tail)
            break;
        startTail(video, sound);
        readAll(*tail, video, sound);
        if (hasTail(video) && hasTail(sound))
            return true;
    }
    return video.timedTailPackets() + sound.timedTailPackets() > 0;
}

// Where a stream of a Matroska file ends by the heads of the blocks of its last clusters, on
// FFmpeg's clock: the block of the first cluster where FFmpeg's first packet of the stream began
// tells its track, and how far apart the two clocks are, as by a codec's delay. Nothing where its
// blocks are laced, or where that first block or two of the last are not found.
std::optional<double> blocksEnd(const Container& container, const Watcher& watcher,
                                const std::vector<MatroskaBlock>& first,
                                const std::vector<MatroskaBlock>& last)
{
    const AVStream& stream = *watcher.stream();
    // A clock that the plug-in mends counts in other ticks than the blocks.
    if (av_cmp_q(container.tick(stream), stream.time_base) != 0)
        return std::nullopt;
    // FFmpeg's numbers of the streams are not the tracks': the block tells.
    const auto begun = std::ranges::find_if(
        first, [&](const MatroskaBlock& block) { return block.place == watcher.firstPosition(); });
    if (begun == first.end() || begun->laced)
        return std::nullopt;
    const uint64_t track = begun->track;
    const double offset = watcher.origin() - container.secondsOf(begun->time, stream);
    std::vector<const MatroskaBlock*> blocks;
    for (const MatroskaBlock& block : last) {
        if (block.track != track)
            continue;
        if (block.laced)
            return std::nullopt;
        blocks.push_back(&block);
    }
    if (blocks.size() < 2)
        return std::nullopt;
    std::vector<int64_t> times;
    for (const MatroskaBlock* block : blocks)
        times.push_back(block->time);
    std::ranges::sort(times);
    // Blocks follow each other, a step apart; the last lasts as long as one.
    std::vector<double> steps;
    for (size_t block = 1; block < times.size(); ++block) {
        if (times[block] > times[block - 1])
            steps.push_back(static_cast<double>(times[block] - times[block - 1]));
    }
    const double step = medianOf(steps);
    if (step <= 0)
        return std::nullopt;
    // In the order of the file, reordered pictures go back and forth by a few steps; a block whose
    // time departs far from the one before has a damaged time, and tells nothing.
    constexpr double farthestSteps = 10;
    std::ranges::sort(blocks, {}, &MatroskaBlock::place);
    std::optional<double> end;
    std::optional<int64_t> before;
    size_t kept = 0;
    for (const MatroskaBlock* block : blocks) {
        if (before && std::abs(static_cast<double>(block->time - *before)) > farthestSteps * step)
            continue;
        before = block->time;
        ++kept;
        const double lasts = block->duration ? static_cast<double>(*block->duration) : step;
        end = std::max(end.value_or(-INFINITY), static_cast<double>(block->time) + lasts);
    }
    if (!end || 2 * kept < blocks.size())
        return std::nullopt;
    return offset + *end * av_q2d(stream.time_base);
}

// The last clusters of a Matroska file whose index tells where they follow, read by the heads of
// their blocks: the last, and the one before where a stream has fewer than two blocks in it.
// Nothing where a stream's end is not told so.
std::optional<Tail> readMatroskaBlocks(const Container& container, const Watcher& video,
                                       const Watcher& sound)
{
    constexpr size_t clustersLooked = 2;
    const std::optional<std::vector<MatroskaBlock>> first = container.firstMatroskaBlocks();
    if (!first)
        return std::nullopt;
    const std::vector<MatroskaCluster> clusters =
        container.lastMatroskaClusterPlaces(clustersLooked, true);
    std::vector<MatroskaBlock> last;
    Tail tail;
    for (const MatroskaCluster& cluster : clusters) {
        const std::optional<std::vector<MatroskaBlock>> blocks =
            container.matroskaBlocksAt(cluster.place);
        if (!blocks)
            return std::nullopt;
        last.insert(last.end(), blocks->begin(), blocks->end());
        tail = {};
        tail.timed = true;
        bool all = true;
        for (const Watcher* watcher : {&video, &sound}) {
            if (!watcher->stream())
                continue;
            const std::optional<double> end = blocksEnd(container, *watcher, *first, last);
            (watcher == &video ? tail.videoEnd : tail.soundEnd) = end;
            all = all && end;
        }
        if (all)
            return tail;
    }
    return std::nullopt;
}

// The last clusters of a Matroska file without an index, or the one cluster that it holds; nothing
// where neither is found.
std::optional<Tail> readMatroskaTail(Container& container, Watcher& video, Watcher& sound)
{
    if (const std::optional<Tail> blocks = readMatroskaBlocks(container, video, sound))
        return blocks;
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

// A DV frame's head tells its profile, and so its size and how long it lasts; its sound lies in
// the frame too. The frames that the file holds from the first on are all that FFmpeg reads.
std::optional<Tail> countFramesBySize(const Container& container, const Watcher& video,
                                      const Watcher& sound)
{
    // As much of a frame's head as the profile is told by.
    constexpr size_t profileBytes = 6 * 80;
    const int64_t first = video.firstPosition();
    if (!video.stream() || first < 0)
        return std::nullopt;
    std::array<uint8_t, profileBytes> head{};
    if (container.bytes()(first, head) < head.size())
        return std::nullopt;
    const AVDVProfile* profile = av_dv_frame_profile(nullptr, head.data(), head.size());
    if (!profile || profile->frame_size <= 0 || av_q2d(profile->time_base) <= 0)
        return std::nullopt;
    // FFmpeg hands out a frame that the end of a file tore off, filled with what it held before.
    const int64_t frames =
        (container.size() - first + profile->frame_size - 1) / profile->frame_size;
    const double length = static_cast<double>(frames) * av_q2d(profile->time_base);
    Tail tail;
    tail.layoutCounted = true;
    tail.videoEnd = video.start() + length;
    if (sound.stream())
        tail.soundEnd = sound.start() + length;
    return tail;
}

// How long the chunks of packets of an AVI file that the walk over their heads counted last.
std::optional<double> heldLength(const RiffPackets& packets, const Watcher& watcher)
{
    if (!watcher.stream())
        return std::nullopt;
    // FFmpeg numbers an AVI file's streams as its header does.
    const int number = watcher.stream()->id;
    if (number < 0 || number >= std::ssize(packets.streams))
        return std::nullopt;
    const RiffStream& stream = packets.streams[number];
    const RiffPackets::Held& held = packets.held[number];
    if (stream.scale == 0 || stream.rate == 0)
        return std::nullopt;
    // A chunk of sound that holds nothing tells no time, but one of pictures holds the picture
    // before it for as long as one lasts, up to the next that holds any bytes.
    const bool isSound = watcher.stream()->codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
    const int64_t units = stream.sampleSize > 0 ? held.bytes / stream.sampleSize
                          : isSound             ? held.filled
                                                : held.throughLastFilled;
    return static_cast<double>(units) * stream.scale / stream.rate;
}

// An AVI file that lost its index with its end tells where its streams end only by its chunks of
// packets, whose heads a walk reads, a few bytes each.
std::optional<Tail> countChunkHeads(const Container& container, const Watcher& video,
                                    const Watcher& sound)
{
    const std::optional<RiffPackets> packets =
        countRiffPackets(container.bytes(), container.size());
    if (!packets)
        return std::nullopt;
    Tail tail;
    tail.layoutCounted = true;
    for (const Watcher* watcher : {&video, &sound}) {
        if (!watcher->stream())
            continue;
        const std::optional<double> length = heldLength(*packets, *watcher);
        if (!length)
            return std::nullopt;
        (watcher == &video ? tail.videoEnd : tail.soundEnd) = watcher->start() + *length;
    }
    return tail;
}

// How long the essence elements of a stream of an MXF file that the walk over their heads counted
// last. Each is a packet that FFmpeg hands out, of a picture or of a picture's sound, and none
// where the file holds fewer than FFmpeg read at its head: then elements are not packets, as
// where one holds the whole clip.
std::optional<double> elementsLength(const Container& container, const MxfElements& elements,
                                     const Watcher& watcher)
{
    const AVStream& stream = *watcher.stream();
    if (elements.count < watcher.packets())
        return std::nullopt;
    const AVCodecParameters& codec = *stream.codecpar;
    if (codec.codec_type == AVMEDIA_TYPE_VIDEO)
        // A picture lasts one edit unit, one tick of FFmpeg's clock.
        return container.secondsOf(elements.count, stream);
    // Sound is counted by its samples, where they are all of one size.
    const int64_t sampleBytes =
        int64_t{av_get_bits_per_sample(codec.codec_id)} * codec.ch_layout.nb_channels / 8;
    if (sampleBytes <= 0 || codec.sample_rate <= 0)
        return std::nullopt;
    return static_cast<double>(elements.bytes / sampleBytes) / codec.sample_rate;
}

// An MXF file cut short lost its index of the body, and its packets' times after a seek tell only
// where the seek went: its elements tell where its streams end, whose heads a walk reads, a few
// bytes each. The element where FFmpeg's first packet of a stream began tells its track.
std::optional<Tail> countElementHeads(const Container& container, const Watcher& video,
                                      const Watcher& sound)
{
    std::vector<std::pair<const Watcher*, uint32_t>> tracks;
    for (const Watcher* watcher : {&video, &sound}) {
        if (!watcher->stream())
            continue;
        const std::optional<uint32_t> track =
            mxfElementTrackAt(container.bytes(), watcher->firstPosition());
        if (!track)
            return std::nullopt;
        tracks.emplace_back(watcher, *track);
    }
    std::vector<uint32_t> numbers;
    for (const auto& [watcher, track] : tracks)
        numbers.push_back(track);
    const std::optional<std::map<uint32_t, MxfElements>> elements =
        countMxfElements(container.bytes(), container.size(), numbers);
    if (!elements)
        return std::nullopt;
    Tail tail;
    tail.layoutCounted = true;
    for (const auto& [watcher, track] : tracks) {
        const std::optional<double> length =
            elementsLength(container, elements->at(track), *watcher);
        if (!length)
            return std::nullopt;
        (watcher == &video ? tail.videoEnd : tail.soundEnd) = watcher->start() + *length;
    }
    return tail;
}

// A bare stream of sound holds no index, nor do its packets tell times: FFmpeg counts them from
// the first. Its frames' heads tell how many samples each holds, and a walk reads them, a few bytes
// each.
std::optional<Tail> countFrameHeads(const Container& container, FramedSound kind,
                                    const Watcher& video, const Watcher& sound)
{
    if (video.stream() || !sound.stream())
        return std::nullopt;
    const std::optional<SoundFrames> frames =
        countSoundFrames(container.bytes(), container.size(), sound.firstPosition(), kind);
    // Where each packet is a frame, the file holds at least as many as were read at its head.
    if (!frames || frames->frames < sound.packets() || frames->sampleRate <= 0)
        return std::nullopt;
    Tail tail;
    tail.layoutCounted = true;
    tail.soundEnd = sound.start() + static_cast<double>(frames->samples) / frames->sampleRate;
    return tail;
}

// A look at the last packets by one reader; nothing where it found nothing to go by.
std::optional<Tail> readTailBy(TailReader reader, Container& container, const FormatTraits& traits,
                               Watcher& video, Watcher& sound, const AVStream& stream,
                               bool declared)
{
    Tail timed;
    timed.timed = true;
    switch (reader) {
    case TailReader::framesBySize: return countFramesBySize(container, video, sound);
    case TailReader::chunkHeads: return countChunkHeads(container, video, sound);
    case TailReader::elementHeads: return countElementHeads(container, video, sound);
    case TailReader::frameHeads:
        return traits.framedSound ? countFrameHeads(container, *traits.framedSound, video, sound)
                                  : std::nullopt;
    case TailReader::countedBytes:
        return readCountedTail(container, video, sound, video.stream() ? video : sound, declared);
    case TailReader::tagsFromEnd: return lookAtFlvTail(container, video, sound);
    case TailReader::tracksOneByOne: readTracksToTheEnd(container, video, sound); return timed;
    case TailReader::lastClusters: return readMatroskaTail(container, video, sound);
    case TailReader::packetsFromSeek:
        // A count that went on from the head to the end has nothing to be borne out by, nor needs
        // a second one, which a seek in some files, as Ogg, begins after the first packets.
        timed.readThrough = readTailAnyhow(container, video, sound, stream);
        return timed;
    }
    return std::nullopt;
}

} // namespace

FormatTraits traitsOf(const Container& container)
{
    FormatTraits traits;
    const bool mp4 = container.isFormat("mov");
    const bool matroska = container.isFormat("matroska");
    traits.timesCounted = container.timesCounted() && !container.isFormat("ogg");
    traits.listsEveryPacket = mp4;
    traits.tracksInRuns = mp4;
    traits.walksBackFromEnd = container.isFormat("flv");
    traits.clustersFoundFromEnd = matroska;
    traits.framesOfOneSize = std::string_view(container.format().iformat->name) == "dv";
    traits.chunksCounted = container.isFormat("avi");
    traits.elementsCounted = container.isFormat("mxf");
    if (container.isFormat("aac"))
        traits.framedSound = FramedSound::adts;
    if (container.isFormat("ac3") || container.isFormat("eac3"))
        traits.framedSound = FramedSound::ac3;
    traits.filmLength = mp4        ? FormatTraits::FilmLength::own
                        : matroska ? FormatTraits::FilmLength::givenToStreams
                                   : FormatTraits::FilmLength::none;
    return traits;
}

std::vector<TailReader> tailReadersFor(const FormatTraits& format, bool seekable, bool indexLost,
                                       bool countedPacketsCut)
{
    const bool walked = (format.chunksCounted || format.elementsCounted) && indexLost;
    const TailReader walk =
        format.chunksCounted ? TailReader::chunkHeads : TailReader::elementHeads;
    if (countedPacketsCut)
        return walked ? std::vector{walk} : std::vector<TailReader>{};
    // A file that cannot be sought is read on from where it is.
    std::vector<TailReader> readers;
    if (walked)
        readers.push_back(walk);
    if (format.framesOfOneSize)
        readers.push_back(TailReader::framesBySize);
    if (format.framedSound)
        readers.push_back(TailReader::frameHeads);
    if (seekable && format.timesCounted)
        readers.push_back(TailReader::countedBytes);
    if (seekable && format.walksBackFromEnd)
        readers.push_back(TailReader::tagsFromEnd);
    if (seekable && format.tracksInRuns) {
        readers.push_back(TailReader::tracksOneByOne);
        return readers;
    }
    if (seekable && format.clustersFoundFromEnd)
        readers.push_back(TailReader::lastClusters);
    readers.push_back(TailReader::packetsFromSeek);
    return readers;
}

// A look at the last packets, by the first of the readers that the format's traits name to find
// them.
Tail readTail(Container& container, const FormatTraits& traits, Watcher& video, Watcher& sound,
              const AVStream& stream, bool declared, bool cutAvi)
{
    const bool indexLost = cutAvi || (traits.chunksCounted && container.cutAvi()) ||
                           (traits.elementsCounted && container.isCutMxf());
    for (const TailReader reader :
         tailReadersFor(traits, container.canSeek(), indexLost, declared && cutAvi)) {
        if (const std::optional<Tail> tail =
                readTailBy(reader, container, traits, video, sound, stream, declared))
            return *tail;
    }
    return {};
}

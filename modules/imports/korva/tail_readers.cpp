#include "imports/korva/tail_readers.h"

#include "imports/korva/container.h"
#include "imports/korva/flv_tail.h"
#include "imports/korva/watcher.h"

#include <cmath>
#include <limits>

namespace {

constexpr double tailSeconds = 2;
constexpr int mostTailPackets = 4000;
// By as much the length that a header gives may differ from that of the packets: a codec's padding.
constexpr double headerSlack = 1;

// Where no length is known at all, the whole file has to be read.
bool skipToTail(Container& container, const AVStream& stream)
{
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
    return container.seek(stream, end - tailSeconds, Container::Landing::anyPacket);
}

// True when it reached the end of the file.
bool readTailPackets(Container& container, Watcher& video, Watcher& sound)
{
    return !readWhile(container, video, sound, [](int count) { return count < mostTailPackets; });
}

// Of the watchers, `sought` is the one whose tail begins; both where it is null. True where no seek
// was made, and so every packet was read on from the head.
bool readTailAnyhow(Container& container, Watcher& video, Watcher& sound, const AVStream& stream,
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
    traits.filmLength = mp4        ? FormatTraits::FilmLength::own
                        : matroska ? FormatTraits::FilmLength::givenToStreams
                                   : FormatTraits::FilmLength::none;
    return traits;
}

std::vector<TailReader> tailReadersFor(const FormatTraits& format, bool seekable,
                                       bool countedPacketsCut)
{
    if (countedPacketsCut)
        return {};
    // A file that cannot be sought is read on from where it is.
    std::vector<TailReader> readers;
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
    for (const TailReader reader :
         tailReadersFor(traits, container.canSeek(), declared && cutAvi)) {
        if (const std::optional<Tail> tail =
                readTailBy(reader, container, video, sound, stream, declared))
            return *tail;
    }
    return {};
}

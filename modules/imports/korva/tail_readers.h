#pragma once

#include "imports/korva/sound_frames_layout.h"

#include <optional>
#include <vector>

class Container;
class Watcher;
struct AVStream;

// Plain facts of a container's format that tell how its end may be looked at.
struct FormatTraits {
    // Its packets carry no times of their own: FFmpeg counts them from the packets' lengths, and
    // computes a place from the bytes, as for WAV, AIFF or MP3. Ogg pages tell their own times,
    // though FFmpeg counts them as it does for bare streams.
    bool timesCounted = false;
    // Its tables list every packet with its time and place, as MP4's do.
    bool listsEveryPacket = false;
    // Its tracks lie in runs of their own, between which reading them together jumps back and
    // forth, as in MP4.
    bool tracksInRuns = false;
    // Each of its tags ends with its own size, and so its layout walks back from the end, as FLV's.
    bool walksBackFromEnd = false;
    // Its packets lie in clusters whose heads a search from the end finds, and which read with the
    // file's header alone, as Matroska's.
    bool clustersFoundFromEnd = false;
    // Its frames are all of one size, which the first one's head tells, and each lasts as long as
    // the others, as DV's: the file's size counts them.
    bool framesOfOneSize = false;
    // Its packets lie in chunks, each with a head of its own, which a walk can count, as AVI's.
    bool chunksCounted = false;
    // Its packets are elements, each with a key and a length of its own, which a walk can count, as
    // MXF's.
    bool elementsCounted = false;
    // It is a bare stream of sound frames whose heads tell their sizes and samples, as ADTS's and
    // AC-3's: a walk can count them.
    std::optional<FramedSound> framedSound;
    // How the file's header gives the length of the whole film.
    enum class FilmLength {
        // Only as the longest of the streams'.
        none,
        // In a field of its own, beside the streams' (MP4).
        own,
        // In a field of its own, which FFmpeg gives the streams that tell none (Matroska).
        givenToStreams,
    };
    FilmLength filmLength = FilmLength::none;
};

FormatTraits traitsOf(const Container& container);

// The ways to look at the last packets of a file.
enum class TailReader {
    // The frames are counted by the file's size, and nothing is read but the first one's head.
    framesBySize,
    // The heads of the chunks of packets of an AVI file that lost its index are walked over to its
    // end, without FFmpeg, and count its packets.
    chunkHeads,
    // The heads of the elements of an MXF file cut short, which lost its index with its end, are
    // walked over to its end, without FFmpeg, and count its packets.
    elementHeads,
    // The heads of the frames of a bare stream of sound are walked over to its end, without
    // FFmpeg, and count its samples.
    frameHeads,
    // The bytes at the bit rate tell where the sound ends; where they do not bear the header out,
    // the packets are read from a place that the format computes.
    countedBytes,
    // The tags are walked back from the end of the file, without FFmpeg.
    tagsFromEnd,
    // Each track is read to its own end, one at a time.
    tracksOneByOne,
    // The file's header joined to its last clusters is opened on its own; a file of one cluster is
    // read on from its head to its end.
    lastClusters,
    // The packets are read from a seek to near the end, or from the start where none is known.
    packetsFromSeek,
};

// The rule: the readers to try, in turn, until one finds the tail. Each but `packetsFromSeek` may
// find nothing to go by. A file whose chunks are counted and that lost its index with its end is
// walked over first. Where its header counts the packets that it held and its packets tell no
// times (an AVI file whose header declares its streams' lengths), a seek would count them all
// from the start: only the walk, and where that finds nothing, none. The same holds of a file
// whose elements are counted.
std::vector<TailReader> tailReadersFor(const FormatTraits& format, bool seekable, bool indexLost,
                                       bool countedPacketsCut);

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
    // The file's layout counted all packets, as a reading through would: `videoEnd` and `soundEnd`
    // are where the streams end.
    bool layoutCounted = false;
    // Where each stream ends by the file's own layout at its end, read without FFmpeg.
    std::optional<double> videoEnd;
    std::optional<double> soundEnd;
};

// A look at the last packets of the file, by the first of the readers that the rule names that
// finds them; `stream` is the one to seek by. `declared` where the header gives each stream a
// length, `cutAvi` for an AVI file whose list of packets runs on beyond its end.
Tail readTail(Container& container, const FormatTraits& traits, Watcher& video, Watcher& sound,
              const AVStream& stream, bool declared, bool cutAvi);

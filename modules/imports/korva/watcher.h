#pragma once

#include "imports/korva/length_decision.h"
#include "imports/korva/survey.h"

#include <memory>
#include <optional>
#include <vector>

// Takes note of one stream's packets, and decodes them until it has its frames.
class Watcher {
public:
    // A null stream for a kind that the file lacks: then it takes note of nothing.
    Watcher(const Container& container, const AVStream* stream, size_t framesWanted);

    const AVStream* stream() const { return found.stream; }
    double start() const { return count.start(); }
    double end() const;
    // Its packets follow one another, as far as they were read.
    // Of sound, the packets' durations and the steps between their times, on the container's
    // clock, are those of the samples that they decode to at the codec's rate, within ten times:
    // the clock is not spoiled.
    bool follows() const;
    // The time of the first packet, before the samples that it tells to skip. Where a format's
    // packets carry no times, FFmpeg counts them, and the header's length, from there, but moves
    // the stream's start on by what is skipped, as an MP3 encoder's delay.
    double origin() const { return firstTime.value_or(start()); }
    // Of the first packet, in bytes; -1 where not known.
    int64_t firstPosition() const { return firstPlace; }
    bool wantsFrames() const { return decoder != nullptr; }
    int packets() const { return packetCount; }
    int timedTailPackets() const { return tailPackets; }
    bool declaresLength() const;

    // The packets from now on come after a seek, and count from the first one with a time.
    void startTail();
    // From now on the packets are counted again, from the first on.
    void restart();

    void watch(const AVPacket& packet);
    void stopDecoding();
    // The packets were all read: the samples that the decoder still holds of them count too.
    void finishCount();

    // Where the stream ends by its packets, or by what its header declares, `declaredEnd`, where
    // its last packet tells no duration of its own and the declared end lies within the usual step
    // between packets after that one begins: its time and the steps of those before bear it out.
    double endBorneOut(std::optional<double> declaredEnd) const;

    // True when the packets at the head and those at the tail, but for the last, are all of one
    // size, give or take a byte of padding: then the bit rate is the same throughout.
    bool steadySize() const;

    // What the header declares the stream's length to be, counted from `from`, where it declares
    // one for what the file holds. A cut AVI file's header counts the packets of the whole: what it
    // holds is the share `heldShare` of them, a share of the file's bytes, which tells no more than
    // they do.
    std::optional<Witness> declared(double heldShare, double from) const;

    // The tables of an MP4 file list each packet with its time and place: the last that the file
    // holds ends where the stream does, as one packet lasts after the one before it.
    std::optional<Witness> listed() const;
    // The tables of an MP4 file list no packet of the stream.
    bool listsNoPacket() const;

    // Samples of a fixed size, alone in the file from the first packet on, last as long as their
    // bytes at their rate do.
    std::optional<double> pcmBytesEnd() const;

    // What was found, the stream taken to span that; none for a stream that did not decode.
    std::optional<StreamSurvey> result(TimeSpan span);

private:
    void noteEnd(const AVPacket& packet);
    void noteStamp(const AVPacket& packet, double endBefore);
    bool countsBlocks() const;
    void noteDecodingTime(double time);
    void decode(const AVPacket* packet);
    double countedSeconds(const AVPacket* packet);

    const Container& container;
    size_t framesWanted;
    std::unique_ptr<Decoder> decoder;
    StreamSurvey found;
    int packetCount = 0;
    int tailPackets = 0;
    int64_t firstPlace = -1;
    std::optional<double> firstTime;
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
    // The start of the last packet, where it told no duration.
    std::optional<double> openLastPacket;
    std::optional<double> lastPacketTime;
    std::vector<double> packetSteps;
    // Decodes the packets of sound that tell neither a time nor a duration, as of a bare stream of
    // lossless sound, which is only counted by its samples.
    std::unique_ptr<Decoder> sampleCounter;
    // The stamps of sound packets, where each may count a block on a finer clock.
    std::optional<int64_t> firstStamp;
    std::optional<int64_t> previousStamp;
    int64_t lastStamp = 0;
    int64_t blockTicks = 0;
    int oneTickSteps = 0;
    bool otherSteps = false;
    // Of the packets sent to the decoder before its first frame came out.
    int packetsSent = 0;
    std::optional<double> sentTime;
    bool sentSkip = false;
    bool sentDuration = false;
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

inline void readAll(Container& container, Watcher& video, Watcher& sound)
{
    readWhile(container, video, sound, [](int) { return true; });
}

inline void startTail(Watcher& video, Watcher& sound)
{
    video.startTail();
    sound.startTail();
}

#pragma once

#include "imports/korva/decoder.h"

struct TimeSpan {
    double start = 0;
    double end = 0;
};

// The frames of a file's video or sound, in order, from any time on.
class StreamReader {
public:
    // The span runs from the stream's first frame to the end of the clip.
    // Throws MediaError, as do the others when the file has gone meanwhile.
    StreamReader(std::string path, AVMediaType type, TimeSpan span, DecoderThreads threads);

    const AVStream& stream() const { return *source->stream; }
    AVStream& stream() { return *source->stream; }
    const Container& container() const { return source->container; }

    // Nothing at the end. Pictures before the one that shows at `wanted` may be left out.
    std::optional<TimedFrame> next(double wanted = -forEver);
    // No picture that next() left out since the last seek is later than this.
    double completeFrom() const { return source->completeFrom; }

    // Makes next() go on from a frame at or before that time, or else from the first of all.
    void seek(double time);
    // Whether reading on from one time to a later one is likely to be slower than a seek.
    bool seekPays(double from, double to) const;

private:
    // An opened file, and how far it has been read since the last seek.
    struct Source {
        Source(const std::string& path, AVMediaType type, int threads);

        Container container;
        AVStream* stream;
        Decoder decoder;
        bool untouched = true;
        bool ended = false;
        std::optional<TimedFrame> heldBack;
        double keyFrameTime = -forEver;
        double latestBeforeWanted = -forEver;
        double completeFrom = -forEver;
        // A seek into a transport stream whose packets hold many blocks of sound each may land
        // inside a block, whose piece FFmpeg stamps with the time of the packet's first whole
        // block, and counts those after it on from there. The blocks are decoded, but only
        // handed out from the next packet on, whose blocks FFmpeg cuts and stamps as when it
        // reads on from the start.
        bool beforeWholePacket = false;
        int64_t landing = -1;
    };

    bool readPacket();
    void sendPacket(double wanted);
    bool tryToStartAt(double place, double wanted);
    bool findKeyFrame(double wanted);
    void rewind();

    std::string path;
    AVMediaType type;
    TimeSpan span;
    DecoderThreads threads;
    bool sought = false;
    PacketPtr packet = makePacket();
    std::unique_ptr<Source> source;
};

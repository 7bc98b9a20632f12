#pragma once

#include "imports/korva/container.h"

#include <limits>
#include <optional>

constexpr double forEver = std::numeric_limits<double>::infinity();

// How many threads a decoder has: `first` until its stream's first seek, `afterSeek` from then on.
struct DecoderThreads {
    DecoderThreads(int count) : first(count), afterSeek(count) {}
    DecoderThreads(int first, int afterSeek) : first(first), afterSeek(afterSeek) {}

    int first;
    int afterSeek;
};

struct TimedFrame {
    FramePtr frame;
    double time = 0;
};

// Turns the packets of one stream into frames that all have a time. Damaged packets give none.
class Decoder {
public:
    // Throws MediaError. A glimpse is quick and right in all but the pixels and their number.
    // The stream is one of the container's, which tells its clock and outlives the decoder.
    enum class Effort { full, glimpse };
    Decoder(const Container& container, const AVStream& stream, Effort effort, int threads = 1);

    // Only after receive() has run dry. Null ends the stream. A packet whose picture will not be
    // looked at is decoded only if other pictures depend on it.
    void send(const AVPacket* packet, bool shown = true);
    std::optional<TimedFrame> receive();
    // Forgets everything, for a seek. Frames have the time forEver until one brings its own.
    void reset();
    // The same, and from now on with that many threads.
    void reset(int threads);

private:
    void open();
    double durationOf(const AVFrame& frame) const;

    const Container& container;
    const AVStream& stream;
    Effort effort;
    int threads;
    CodecPtr codec;
    double expectedTime = 0;
};

// For a video decoder that need not spare memory.
int decoderThreads();

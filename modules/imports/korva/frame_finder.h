#pragma once

#include "imports/korva/media_facts.h"

#include <deque>

// A decoded frame and the times for which it is the right one: from `from` to before `until`.
struct FoundFrame {
    const AVFrame* frame = nullptr;
    double from = 0;
    double until = 0;
};

// Finds the frame that shows at a time: the last one that does not begin later, else the first.
class FrameFinder {
public:
    FrameFinder(const std::string& path, const VideoFacts& facts, DecoderThreads threads);

    const AVStream& stream() const { return reader.stream(); }
    // Valid until the next call. Throws MediaError if the file has no picture at all.
    FoundFrame find(double time);

private:
    bool needsSeek(double time) const;
    void readPast(double time);

    StreamReader reader;
    bool still;
    // The last few frames read. A time is settled once the frame after its own is here too.
    std::deque<TimedFrame> recent;
    bool holdsFirst = false;
    bool holdsLast = false;
};

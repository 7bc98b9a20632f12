#pragma once

#include "core/clip_records.h"
#include "core/timecode.h"

// Where a clip lies on the time line, and which part of its source it shows.
struct SQClipTimes {
    SQTimecode start;
    SQTimecode end; // start + length, and still part of the clip
    SQTimecode inPoint;
    SQTimecode length;

    // The time in the source that shows at time t of the time line.
    SQTimecode localTime(SQTimecode t) const { return t - start + inPoint; }

    // Whether the clip has a frame from `from` to `to`, both included.
    bool touches(SQTimecode from, SQTimecode to) const { return start <= to && end >= from; }

    bool hasTimesOf(const SQClipTimes& other) const;

    // Sets the start, and the end to match the length.
    void moveTo(SQTimecode newStart);

    // Shortens the clip, if need be, so that it ends before a time that is later than its start.
    void cutBefore(SQTimecode time);

    void setFrameRate(int rate);
};

SQTimecode nextFrame(SQTimecode time);

// Ends an overlap of two neighbours by cutting the earlier one. Where that would leave nothing of
// it, it keeps its first frame and the later one gives way.
void separate(SQClipTimes& earlier, SQClipTimes& later);

// Keeps the handles at their times when the frame rate changes.
void retimeEnvelope(SQVolumeEnvelope& envelope, int oldRate, int newRate);

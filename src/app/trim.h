#pragma once

#include "model/time_scale.h"
#include "model/track.h"

enum class ClipEdge { left, right };

// The edge that a press at x would grab.
std::optional<ClipEdge> edgeAt(const SQTimeScale& scale, SQTimecode start, SQTimecode end, int x);

// All in frames.
struct SQClipSpan {
    int start;
    int length;
    int inPoint;

    bool operator==(const SQClipSpan&) const = default;
};

struct SQTrimLimits {
    int earliestStart;
    int latestEnd;
    int longest;
    int sourceLength;
};

struct SQTrimResult {
    SQClipSpan span;
    bool atLimit; // the edge could not follow the pointer
};

SQClipSpan spanOf(const SQObject& clip);

// From the clip's module and its neighbours on the tracks that hold it.
SQTrimLimits trimLimitsOf(const SQObject& clip, const SQTrack& track, const SQTrack* linkedTrack);

SQTrimResult trimmed(const SQClipSpan& clip, ClipEdge edge, int pointerFrame,
                     const SQTrimLimits& limits);

/*
 * Works out what dragging a clip's edge does to the clip. edgeAt() finds the edge under the
 * pointer, spanOf() and trimLimitsOf() reduce the clip and its surroundings to frame counts, and
 * trimmed() computes the new span from those numbers alone. No clip is changed here.
 */
#include "app/trim.h"

#include <limits>

std::optional<ClipEdge> edgeAt(const SQTimeScale& scale, SQTimecode start, SQTimecode end, int x)
{
    // An edge at column 100 is grabbed from 99 through 102.
    const auto grabs = [x](int column) { return x >= column - 1 && x <= column + 2; };
    // A start that is scrolled out of view cannot be grabbed. Where both edges are in reach, the
    // left one wins because it is tested first.
    if (start >= scale.visibleStart && grabs(scale.xOfTime(start)))
        return ClipEdge::left;
    if (grabs(scale.xOfTime(end + SQTimecode(1, scale.rate())) - 1))
        return ClipEdge::right;
    return std::nullopt;
}

SQClipSpan spanOf(const SQObject& clip)
{
    return {clip.start.frameCount(), clip.length.frameCount(), clip.inPoint.frameCount()};
}

SQTrimLimits trimLimitsOf(const SQObject& clip, const SQTrack& track, const SQTrack* linkedTrack)
{
    SQTrimLimits limits{0, std::numeric_limits<int>::max(), clip.module->maxLength.frameCount(),
                        clip.module->defaultLength.frameCount()};
    // The tighter neighbour of either track counts. The linked track may be null, or may not hold
    // the clip.
    for (const SQTrack* holder : {&track, linkedTrack}) {
        if (!holder || !holder->contains(clip))
            continue;
        // A neighbour whose end is frame 49 makes 50 the earliest start.
        if (const SQClip before = holder->previous(&clip))
            limits.earliestStart = std::max(limits.earliestStart, before->end.frameCount() + 1);
        if (const SQClip after = holder->next(&clip))
            limits.latestEnd = std::min(limits.latestEnd, after->start.frameCount() - 1);
    }
    return limits;
}

SQTrimResult trimmed(const SQClipSpan& clip, ClipEdge edge, int pointerFrame,
                     const SQTrimLimits& limits)
{
    const bool left = edge == ClipEdge::left;
    const int end = clip.start + clip.length;
    const int wanted = left ? end - pointerFrame : pointerFrame - clip.start;
    const int room = left ? end - limits.earliestStart : limits.latestEnd - clip.start;
    // With start 100, length 50 and the left edge pulled to 90, 60 frames are wanted. An earliest
    // start of 95 leaves room for 55, so the clip starts at 95 and the limit is reported.
    const int length = std::min({std::max(wanted, 1), room, limits.longest});

    // The left edge takes the in-point along. The right edge pushes it back at the source's end.
    const int start = left ? end - length : clip.start;
    // On the left, an in-point of 10 becomes 5 when the start moves from 100 to 95. On the right,
    // a source of 60 frames and a length of 55 also bring it down to 5.
    const int inPoint = left ? clip.inPoint + start - clip.start
                             : std::min(clip.inPoint, limits.sourceLength - length);
    // The limit also counts as reached when the pointer crosses the opposite edge, since one frame
    // is then put in place of the length wanted.
    return {{start, length, std::max(inPoint, 0)}, length != wanted};
}

/*
 * Does the frame arithmetic of clips, whose end is the last frame they show, so that neighbours
 * meet without overlap when one starts a frame after the other's end.
 */
#include "model/clip_times.h"

#include <cmath>

bool SQClipTimes::hasTimesOf(const SQClipTimes& other) const
{
    return start == other.start && end == other.end && inPoint == other.inPoint &&
           length == other.length;
}

void SQClipTimes::moveTo(SQTimecode newStart)
{
    start = newStart;
    end = start + length;
}

void SQClipTimes::cutBefore(SQTimecode time)
{
    if (end < time)
        return;
    end = time - SQTimecode(1, time.wholeRate());
    length = end - start;
}

void SQClipTimes::setFrameRate(int rate)
{
    for (SQTimecode* time : {&start, &inPoint, &length}) {
        time->setFrameRate(rate);
        time->normalize();
    }
    // The end is derived again, not converted, so that rounding can't part it from start + length.
    moveTo(start);
}

SQTimecode nextFrame(SQTimecode time)
{
    return time + SQTimecode(1, time.wholeRate());
}

void separate(SQClipTimes& earlier, SQClipTimes& later)
{
    // With 10 to 12 and 10 to 20, the later clip becomes 11 to 20 with length 9, and the earlier
    // one 10 to 10 with length 0.
    if (later.start <= earlier.start) {
        const SQTimecode newStart = nextFrame(earlier.start);
        later.length = later.end - newStart;
        later.moveTo(newStart);
    }
    earlier.cutBefore(later.start);
}

void retimeEnvelope(SQVolumeEnvelope& envelope, int oldRate, int newRate)
{
    constexpr double beyondAnyClip = 1e8;
    const double factor = oldRate > 0 ? static_cast<double>(newRate) / oldRate : 1.0;
    for (SQVolumeEnvelope::Handle& handle : envelope.handle) {
        // The limit keeps the rounded value within 32 bits.
        const double frames = std::clamp(handle.frames * factor, -beyondAnyClip, beyondAnyClip);
        handle.frames = static_cast<std::int32_t>(std::lround(frames));
    }
}

#pragma once

#include "core/timecode.h"

constexpr int labelColumnWidth = 80;
constexpr int rulerUnitWidth = 80;

// Where time and x meet: the scroll position and zoom of the time line.
struct SQTimeScale {
    SQTimecode visibleStart{15};
    SQTimecode visibleEnd{15};
    double secondsPerUnit = 1.0;
    double pixelsPerFrame = 0.0;

    int rate() const { return visibleStart.wholeRate(); }

    // A time before the visible start lies at the label column's edge.
    int xOfTime(SQTimecode time) const;
    int widthOf(SQTimecode duration) const;
    bool shows(SQTimecode time) const { return time >= visibleStart && time <= visibleEnd; }

    // Distances of either sign, truncated toward zero.
    int pixelsOfFrames(int frames) const;
    int framesOfPixels(int pixels) const;

    // Frames from the visible start, the time that makes, and x on the frame grid.
    int frameAtX(int x) const;
    SQTimecode timeAtX(int x) const;
    int snapX(int x) const;

    // One ruler unit, and at least one frame.
    SQTimecode step() const;

    bool operator==(const SQTimeScale&) const = default;
};

#pragma once

#include "model/time_scale.h"

// The arithmetic of zooming and scrolling.

constexpr int zoomCount = 8;
constexpr int standardZoom = 2;
constexpr int widestZoom = zoomCount - 1;

double secondsPerUnitOf(int zoom, double frameRate);

// The project ends a minute behind its last clip, but may stay up to a minute longer than that.
SQTimecode projectEndFor(SQTimecode lastClipEnd, SQTimecode currentEnd = {});

// Each gives the new visible start.
SQTimecode lineLeft(const SQTimeScale& scale);
SQTimecode lineRight(const SQTimeScale& scale, SQTimecode projectEnd);
SQTimecode pageLeft(const SQTimeScale& scale);
SQTimecode pageRight(const SQTimeScale& scale, SQTimecode projectEnd, int rulerWidth);

// Where an arrow key takes the cursor, which does not step out of the visible range.
SQTimecode steppedCursor(const SQTimeScale& scale, SQTimecode cursor, SQTimecode step,
                         bool forward);

// Whether a drag at x is near enough to an end of the pane to scroll it.
bool isInAutoScrollZone(int x, int paneWidth, bool forward);

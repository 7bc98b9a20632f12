/*
 * Computes unit sizes, the project's end, new scroll positions and cursor steps from the values
 * passed in. Nothing is stored between calls, so a caller has to apply each result itself.
 */
#include "app/view_rules.h"

#include <algorithm>
#include <array>

namespace {

constexpr int unitsPerPage = 5;
constexpr int autoScrollZone = 50;

} // namespace

double secondsPerUnitOf(int zoom, double frameRate)
{
    // Zoom 0 shows one frame per unit, so the table depends on the frame rate and is built on each
    // call. at() throws for a zoom outside it, and a negative one becomes a huge index.
    const std::array<double, zoomCount> seconds{1.0 / frameRate, 0.2, 1, 2, 3, 10, 30, 60};
    return seconds.at(static_cast<std::size_t>(zoom));
}

SQTimecode projectEndFor(SQTimecode lastClipEnd, SQTimecode currentEnd)
{
    const SQTimecode minute(0, 1, 0, 0, lastClipEnd.wholeRate());
    const SQTimecode needed = lastClipEnd + minute;
    // With the last clip ending at 2:00, 3:00 is needed. An end of 3:30 stays, 4:10 shrinks to
    // 3:00 and 2:50 grows to it.
    return needed > currentEnd || needed < currentEnd - minute ? needed : currentEnd;
}

SQTimecode lineLeft(const SQTimeScale& scale)
{
    return scale.visibleStart - scale.step();
}

SQTimecode lineRight(const SQTimeScale& scale, SQTimecode projectEnd)
{
    // Once the project's end is in view, the start stays where it is.
    return scale.visibleEnd < projectEnd ? scale.visibleStart + scale.step() : scale.visibleStart;
}

SQTimecode pageLeft(const SQTimeScale& scale)
{
    return scale.visibleStart - (scale.visibleEnd - scale.visibleStart);
}

SQTimecode pageRight(const SQTimeScale& scale, SQTimecode projectEnd, int rulerWidth)
{
    const int rate = scale.rate();
    // Five units at one second each and 25 frames per second make 125 frames. The step is at least
    // one frame.
    const SQTimecode step(std::max(static_cast<int>(unitsPerPage * scale.secondsPerUnit * rate), 1),
                          rate);
    if (scale.visibleEnd + step < projectEnd)
        return scale.visibleStart + step;
    // Near the end, the view is set back from the project's end by the whole units that fit beside
    // the labels. Fractions of a second are dropped: 7 units of 0.2 seconds count as 1 second.
    const int units = std::max(rulerWidth - labelColumnWidth, 0) / rulerUnitWidth;
    return projectEnd - SQTimecode(0, 0, static_cast<int>(units * scale.secondsPerUnit), 0, rate);
}

SQTimecode steppedCursor(const SQTimeScale& scale, SQTimecode cursor, SQTimecode step, bool forward)
{
    // A step that would leave the visible range is not shortened; the cursor stays put.
    if (forward)
        return cursor + step <= scale.visibleEnd ? cursor + step : cursor;
    return cursor >= scale.visibleStart + step ? cursor - step : cursor;
}

bool isInAutoScrollZone(int x, int paneWidth, bool forward)
{
    // In a pane 600 wide the forward zone begins beyond 550. The backward zone is measured from
    // the label column, not from the pane's edge.
    return forward ? x > paneWidth - autoScrollZone : x < labelColumnWidth + autoScrollZone;
}
